// Reading and writing preferences on three levels: the user's defaults (default.ini), one board (the
// packet's .ini, record 1) and one area of that board (further records of the packet's .ini, by key).
// The resolved record is what the rest of the program reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/endian.h"

namespace config {

using platform::LeU16;
using platform::LeU32;

struct PreferenceRecord {
  char key[51];
  LeU32 defaultMask;
  LeU16 readFlags;
  uint8_t readSort;
  uint8_t entryFlags;
  uint8_t replySort;
  uint8_t taglineUsage;
  uint8_t quoteStyle;
  LeU16 autoSplitLines;
  char inboundTable[21];
  char outboundTable[21];
  char taglineFile[81];
  char taglineAdoptFile[81];
  char signatureFile[81];
  char saveFile[81];
  char replySaveFile[81];
  char reservedText[81];
  char aliasName[36];
  char quoteHeader[71];
  char editorCommand[81];
  uint8_t reserved1[175];
  LeU16 entryFlags2;
  uint8_t reserved2[67];
};
static_assert(sizeof(PreferenceRecord) == 1024);
static_assert(offsetof(PreferenceRecord, defaultMask) == 51);
static_assert(offsetof(PreferenceRecord, readFlags) == 55);
static_assert(offsetof(PreferenceRecord, readSort) == 57);
static_assert(offsetof(PreferenceRecord, entryFlags) == 58);
static_assert(offsetof(PreferenceRecord, replySort) == 59);
static_assert(offsetof(PreferenceRecord, taglineUsage) == 60);
static_assert(offsetof(PreferenceRecord, quoteStyle) == 61);
static_assert(offsetof(PreferenceRecord, autoSplitLines) == 62);
static_assert(offsetof(PreferenceRecord, inboundTable) == 64);
static_assert(offsetof(PreferenceRecord, outboundTable) == 85);
static_assert(offsetof(PreferenceRecord, taglineFile) == 106);
static_assert(offsetof(PreferenceRecord, taglineAdoptFile) == 187);
static_assert(offsetof(PreferenceRecord, signatureFile) == 268);
static_assert(offsetof(PreferenceRecord, saveFile) == 349);
static_assert(offsetof(PreferenceRecord, replySaveFile) == 430);
static_assert(offsetof(PreferenceRecord, reservedText) == 511);
static_assert(offsetof(PreferenceRecord, aliasName) == 592);
static_assert(offsetof(PreferenceRecord, quoteHeader) == 628);
static_assert(offsetof(PreferenceRecord, editorCommand) == 699);
static_assert(offsetof(PreferenceRecord, reserved1) == 780);
static_assert(offsetof(PreferenceRecord, entryFlags2) == 955);
static_assert(offsetof(PreferenceRecord, reserved2) == 957);

// Value bits of the yes/no pairs (each pair's default bit is the next bit up).
inline constexpr uint16_t kPrefAutoTitleScan = 0x0001, kPrefPersonalScan = 0x0004, kPrefBeepPersonal = 0x0010,
                          kPrefAutoAreaAdvance = 0x0040, kPrefOnlyAreasWithMessages = 0x0100,
                          kPrefChar141Normal = 0x0400, kPrefStripRe = 0x1000;
inline constexpr uint8_t kPrefQuoteHeader = 0x01, kPrefQuoteHeaderOnlyNotToYou = 0x04, kPrefAutoSaveNew = 0x10,
                         kPrefQuoteRemoveSpaces = 0x40;
inline constexpr uint16_t kPrefSubjectChangedHeader = 0x0001;

// The built-in values, and the all-default form (every setting defers to the next level).
PreferenceRecord BuiltInPreferences();
void MakeAllDefault(PreferenceRecord& record);
// Resolves r against the lower level lower.
void Resolve(PreferenceRecord& r, const PreferenceRecord& lower);

// Level 1 "default.ini", 2 the packet's record 1, 3 the packet's record for key. Missing files or records
// fall back as described with the files; packetName is the packet's base name.
PreferenceRecord LoadPreferenceLevel(int level, const std::string& packetName, const std::string& key);
// Writes a level's record back (level 3 replaces or appends the key's record). False when the file cannot
// be created or written.
bool SavePreferences(int level, const std::string& packetName, const std::string& key,
                     const PreferenceRecord& record);
// Level 3 for several areas at once: the same settings under each key.
bool SavePreferences(int level, const std::string& packetName, const std::vector<std::string>& keys,
                     const PreferenceRecord& record);

// Resolves the preferences for a packet and, with a key (non-null), one of its areas; the result is what
// Preferences() returns. Nothing happens when packet and key equal the last resolved ones.
void ApplyPreferences(const std::string& packetName, const char* areaKey);
// The user's defaults alone (no packet, no area), as start-up resolves them.
void ApplyDefaultPreferences();
const PreferenceRecord& Preferences();
// Forgets the last resolution (a packet was closed, an override was edited, or a test starts); until the
// next ApplyPreferences the built-in values are in force.
void ResetPreferences();
// A yes/no pair of the resolved readFlags / entryFlags / entryFlags2.
bool ReadPreference(uint16_t valueBit);
bool EntryPreference(uint8_t valueBit);

}  // namespace config
