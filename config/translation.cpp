#include "config/translation.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "config/configuration.h"
#include "config/preferences.h"
#include "platform/encodedwords.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace config {
namespace {

constexpr size_t kBlockSize = 512;

// The first record of tables.dat with the direction and name, read into the working record; false when
// none matches or the file cannot be opened (opened tells which).
bool FindTable(uint8_t direction, std::string_view name, bool& opened) {
  TranslationState& s = Translation();
  platform::File file(s.fileName, "rb");
  opened = file.IsOpen();
  if (!opened) return false;
  while (file.ReadExact(&s.working, sizeof s.working))
    if (s.working.direction == direction && platform::FieldText(s.working.name) == name) return true;
  return false;
}

void TakeWorkingMap(TranslationTable& table) {
  const TranslationRecord& record = Translation().working;
  std::copy(std::begin(record.map), std::end(record.map), table.map.begin());
}

std::string LoadedName(std::string_view name) { return std::string(name.substr(0, kLoadedNameLength)); }

}  // namespace

TranslationState& Translation() { return Configuration().translation; }

void SetIdentity(TranslationTable& table) {
  for (size_t k = 0; k < table.map.size(); ++k) table.map[k] = uint8_t(k);
}

void ResetTranslationTables() {
  TranslationState& s = Translation();
  SetIdentity(s.inbound);
  SetIdentity(s.outbound);
  s.inbound.name.clear();
  s.outbound.name.clear();
  s.messageCharsetActive = false;
}

void LoadTranslationTable(uint8_t direction, TranslationTable& table, std::string_view name) {
  table.name = LoadedName(name);
  bool opened = false;
  if (FindTable(direction, name, opened)) {
    TakeWorkingMap(table);
  } else if (opened) {
    SetIdentity(table);
    table.name.clear();
  }
}

bool OverrideInboundTable(uint8_t direction, TranslationTable& table, std::string_view name) {
  bool opened = false;
  if (!FindTable(direction, name, opened)) return false;
  TakeWorkingMap(table);
  table.name = LoadedName(name);
  return true;
}

void LoadTablesFromPreferences() {
  const config::PreferenceRecord& p = config::Preferences();
  LoadTranslationTable(kTableInbound, InboundTable(), platform::FieldText(p.inboundTable));
  LoadTranslationTable(kTableOutbound, OutboundTable(), platform::FieldText(p.outboundTable));
}

void TranslateString(char* text, const TranslationTable& table) {
  if (!text) return;
  for (; *text; ++text) *text = char(table.map[uint8_t(*text)]);
}

void TranslateString(std::string& text, const TranslationTable& table) {
  for (char& c : text) c = char(table.map[uint8_t(c)]);
}

namespace {

void TranslateRawHeaderText(std::string& text) {
  if (Preferences().inboundTable[0] == 0) {
    platform::Utf8Check check;
    check.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (check.HoldsUtf8()) {
      text = platform::Utf8ToCp437(text);
      return;
    }
  }
  TranslateString(text, InboundTable());
}

}  // namespace

void TranslateHeaderField(std::string& text) {
  std::vector<platform::HeaderPiece> pieces = platform::SplitEncodedWords(text);
  // Encoded words are cells already; only the rest is the board's own bytes.
  text.clear();
  for (platform::HeaderPiece& piece : pieces) {
    if (!piece.decoded) TranslateRawHeaderText(piece.text);
    text += piece.text;
  }
}

bool TranslateFile(const std::string& path, const TranslationTable& table) {
  platform::File file(path, "r+b");
  if (!file) return false;
  const int64_t size = file.Size();
  uint8_t block[kBlockSize];
  for (int64_t offset = 0; offset < size; offset += int64_t(kBlockSize)) {
    if (!file.Seek(offset)) return false;
    size_t got = file.Read(block, kBlockSize);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i) block[i] = table.map[block[i]];
    if (!file.Seek(offset) || !file.Write(block, got)) return false;
  }
  return file.Flush();
}

void ApplyMessageCharset(std::string_view charsetName, std::string_view preferenceTable) {
  TranslationState& s = Translation();
  if (charsetName == "UTF-8") {
    // The text was read into code page 437 cells already: no table may change them again.
    SetIdentity(s.inbound);
    s.inbound.name = charsetName;
    s.messageCharsetActive = true;
  } else if (!charsetName.empty()) {
    LoadTranslationTable(kTableInbound, s.inbound, preferenceTable);
    OverrideInboundTable(kTableInbound, s.inbound, charsetName);
    s.messageCharsetActive = true;
  } else if (s.messageCharsetActive) {
    LoadTranslationTable(kTableInbound, s.inbound, preferenceTable);
    s.messageCharsetActive = false;
  }
}

}  // namespace config
