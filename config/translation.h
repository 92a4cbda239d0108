// Character translation: the inbound map every shown text goes through, the outbound map every stored
// text goes through, and the named maps of tables.dat they are loaded from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace config {

inline constexpr uint8_t kTableOutbound = 0, kTableInbound = 1;
inline constexpr const char* kTablesFileName = "tables.dat";
inline constexpr size_t kTableNameLength = 20;      // as stored in tables.dat
inline constexpr size_t kLoadedNameLength = 31;     // as kept with a loaded table
inline constexpr size_t kMaxTranslationTables = 255;

// One record of tables.dat.
struct TranslationRecord {
  char name[21];      // zero-terminated; compared byte for byte
  uint8_t direction;  // kTableInbound or kTableOutbound
  uint8_t map[256];   // map[c] replaces c
};
static_assert(sizeof(TranslationRecord) == 278);
static_assert(offsetof(TranslationRecord, direction) == 21);
static_assert(offsetof(TranslationRecord, map) == 22);

// A map in force and the name of the table it was loaded from (empty for the identity).
struct TranslationTable {
  std::array<uint8_t, 256> map{};
  std::string name;
  uint8_t operator[](uint8_t c) const { return map[c]; }
};

struct TranslationState {
  TranslationTable inbound;
  TranslationTable outbound;
  TranslationRecord working{};  // every record passes through here while tables.dat is read
  bool messageCharsetActive = false;  // the shown message's character set replaced the inbound table
  std::string fileName = kTablesFileName;
};
TranslationState& Translation();
inline TranslationTable& InboundTable() { return Translation().inbound; }
inline TranslationTable& OutboundTable() { return Translation().outbound; }

// The identity map (map[k] = k).
void SetIdentity(TranslationTable& table);
// Both tables become the identity with empty names (start-up).
void ResetTranslationTables();

// Takes the map of the first table of tables.dat with this direction and exactly this name. The name
// is taken first; when no table matches the map becomes the identity and the name is cleared. Nothing
// changes beyond the name when tables.dat cannot be opened.
void LoadTranslationTable(uint8_t direction, TranslationTable& table, std::string_view name);
// The same search, but only a match changes the table (map and name). True when one matched.
bool OverrideInboundTable(uint8_t direction, TranslationTable& table, std::string_view name);
// Both tables from the resolved preferences ("Inbound/Outbound translation table").
void LoadTablesFromPreferences();

// Every byte replaced by table[byte], in place.
void TranslateString(char* text, const TranslationTable& table);
void TranslateString(std::string& text, const TranslationTable& table);
// A header field of a message (a name, a subject) as the screen shows it: read as UTF-8 into code page 437
// cells when, with no inbound table chosen, it is valid UTF-8 holding multi-byte sequences (as boards that
// speak UTF-8 send it), else through the inbound table.
void TranslateHeaderField(std::string& text);
// Every byte of the file replaced in place, in blocks of 512 bytes; a file that cannot be opened is left
// alone. False when it could not be opened or a block could not be written back.
bool TranslateFile(const std::string& path, const TranslationTable& table);

// The reader's switch on a message's character-set line (the name from "CHRS:"/"CHARSET:", empty when
// the message has none) with the preference's inbound table name: such a message is shown with the
// table of that name when there is one, else with the preference table; the first message after it
// without such a line gets the preference table back. A text read as UTF-8 ("UTF-8") is shown with the
// identity map: its lines are code page 437 cells already.
void ApplyMessageCharset(std::string_view charsetName, std::string_view preferenceTable);

}  // namespace config
