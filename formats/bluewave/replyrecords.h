// The records of the Blue Wave reply side: the old upload index (.UPI) that hosts of packet version 2
// and below read instead of the upload file, and the fixed-record offline configuration (.PDQ). The
// upload file itself is the reply store's work file (model/replies.h). Packed, little-endian; text
// fields NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/endian.h"

namespace formats::bluewave {

using platform::LeU16;
using platform::LeU32;

// The .UPI file starts with this header.
struct UpiHeader {
  uint8_t unused1[9];
  char versionText[13];  // "1.00b", every character stored 10 lower
  uint8_t unused2[33];
};
static_assert(sizeof(UpiHeader) == 55);
static_assert(offsetof(UpiHeader, versionText) == 9);
static_assert(offsetof(UpiHeader, unused2) == 22);

// One stored reply in the .UPI.
struct UpiRecord {
  char from[36];
  char to[36];
  char subject[72];
  LeU32 dateWritten;
  char fileName[13];
  char areaTag[21];
  uint8_t flags;  // kUpiPrivate
  uint8_t unused;
};
static_assert(sizeof(UpiRecord) == 184);
static_assert(offsetof(UpiRecord, to) == 36);
static_assert(offsetof(UpiRecord, subject) == 72);
static_assert(offsetof(UpiRecord, dateWritten) == 144);
static_assert(offsetof(UpiRecord, fileName) == 148);
static_assert(offsetof(UpiRecord, areaTag) == 161);
static_assert(offsetof(UpiRecord, flags) == 182);
static_assert(offsetof(UpiRecord, unused) == 183);

inline constexpr uint8_t kUpiPrivate = 0x40;

inline constexpr size_t kKeywordCount = 10, kFilterCount = 10, kMacroCount = 3;
inline constexpr size_t kKeywordLength = 20;  // characters of a keyword or filter
inline constexpr size_t kMacroLength = 77;    // characters of a macro in the .PDQ

// The start of the .PDQ file. Hosts of packet version 2 and below find the tags (kPdqTagSize bytes
// each) of every area to be scanned after it.
struct PdqHeader {
  char keywords[kKeywordCount][21];
  char filters[kFilterCount][21];
  char macros[kMacroCount][78];
  char password[21];     // every character stored 10 lower
  uint8_t passwordType;  // kPassword* below
  LeU16 flags;           // kOption* below
};
static_assert(sizeof(PdqHeader) == 678);
static_assert(offsetof(PdqHeader, filters) == 210);
static_assert(offsetof(PdqHeader, macros) == 420);
static_assert(offsetof(PdqHeader, password) == 654);
static_assert(offsetof(PdqHeader, passwordType) == 675);
static_assert(offsetof(PdqHeader, flags) == 676);

inline constexpr size_t kPdqTagSize = 21;

inline constexpr uint8_t kPasswordNone = 0, kPasswordDoor = 1, kPasswordReader = 2, kPasswordBoth = 3;

// The door options: the .PDQ flags, which are the same bits as the user option flags of the .INF.
inline constexpr uint16_t kOptionHotKeys = 0x0001, kOptionExpertMenus = 0x0002, kOptionAreaChanges = 0x0004,
                          kOptionDoorGraphics = 0x0008, kOptionOwnMessages = 0x0010,
                          kOptionExtendedInfo = 0x0020, kOptionNumericExtensions = 0x0040;

// Texts a host keeps in "stored form" (the version texts and the password) have every character 10
// lower than written.
inline std::string StoredForm(std::string_view clear) {
  std::string out(clear);
  for (char& c : out) c = char(uint8_t(c) - 10);
  return out;
}
inline std::string ClearForm(std::string_view stored) {
  std::string out(stored);
  for (char& c : out) c = char(uint8_t(c) + 10);
  return out;
}

}  // namespace formats::bluewave
