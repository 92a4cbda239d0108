#include "config/preferences.h"

#include <cstring>

#include "config/configuration.h"

namespace config {

using platform::SetFieldText;

namespace {

// The fields that follow defaultMask, one bit each; the reserved text is resolved like the others.
struct MaskedField {
  uint32_t bit;
  size_t offset, size;
};
constexpr MaskedField kMaskedFields[] = {
    {0x001, offsetof(PreferenceRecord, autoSplitLines), sizeof(PreferenceRecord::autoSplitLines)},
    {0x002, offsetof(PreferenceRecord, inboundTable), sizeof(PreferenceRecord::inboundTable)},
    {0x004, offsetof(PreferenceRecord, outboundTable), sizeof(PreferenceRecord::outboundTable)},
    {0x008, offsetof(PreferenceRecord, taglineFile), sizeof(PreferenceRecord::taglineFile)},
    {0x010, offsetof(PreferenceRecord, taglineAdoptFile), sizeof(PreferenceRecord::taglineAdoptFile)},
    {0x020, offsetof(PreferenceRecord, signatureFile), sizeof(PreferenceRecord::signatureFile)},
    {0x040, offsetof(PreferenceRecord, saveFile), sizeof(PreferenceRecord::saveFile)},
    {0x080, offsetof(PreferenceRecord, replySaveFile), sizeof(PreferenceRecord::replySaveFile)},
    {0x100, offsetof(PreferenceRecord, reservedText), sizeof(PreferenceRecord::reservedText)},
    {0x200, offsetof(PreferenceRecord, aliasName), sizeof(PreferenceRecord::aliasName)},
    {0x400, offsetof(PreferenceRecord, quoteHeader), sizeof(PreferenceRecord::quoteHeader)},
    {0x800, offsetof(PreferenceRecord, editorCommand), sizeof(PreferenceRecord::editorCommand)},
};

// Each yes/no pair is a value bit with its default bit just above it; a set default bit takes both bits
// from the lower level.
template <class Flags>
Flags ResolvePairs(Flags flags, Flags lower, int pairs) {
  unsigned result = flags;
  for (int i = 0; i < pairs; ++i) {
    const unsigned pair = 3u << (2 * i), defaultBit = 2u << (2 * i);
    if (result & defaultBit) result = (result & ~pair) | (unsigned(lower) & pair);
  }
  return Flags(result);
}

uint8_t ResolveChoice(uint8_t value, uint8_t lower, uint8_t sentinel) { return value == sentinel ? lower : value; }

PreferenceState& State() { return Configuration().preferences; }

}  // namespace

PreferenceRecord BuiltInPreferences() {
  PreferenceRecord r{};
  r.defaultMask = 0;
  r.readFlags = 0x1145;
  r.readSort = 1;
  r.entryFlags = 0x05;
  r.replySort = 2;
  r.taglineUsage = 2;
  r.quoteStyle = 2;
  r.autoSplitLines = 1000;
  SetFieldText(r.taglineFile, "default.tag");
  SetFieldText(r.taglineAdoptFile, "default.tag");
  SetFieldText(r.signatureFile, "corsig.txt");
  SetFieldText(r.saveFile, "@AT@.txt");
  SetFieldText(r.replySaveFile, "@AT@.txt");
  SetFieldText(r.quoteHeader, " * Original msg was to @TO@@CR@");
  return r;
}

void MakeAllDefault(PreferenceRecord& r) {
  r.defaultMask = 0xFFFFFFFFu;
  r.readFlags = 0x2AAA;
  r.entryFlags = 0xAA;
  r.readSort = 4;
  r.replySort = 4;
  r.taglineUsage = 5;
  r.quoteStyle = 4;
}

void Resolve(PreferenceRecord& r, const PreferenceRecord& lower) {
  r.readFlags = ResolvePairs<uint16_t>(r.readFlags, lower.readFlags, 7);
  r.entryFlags = ResolvePairs<uint8_t>(r.entryFlags, lower.entryFlags, 4);
  r.entryFlags2 = ResolvePairs<uint16_t>(r.entryFlags2, lower.entryFlags2, 1);

  r.readSort = ResolveChoice(r.readSort, lower.readSort, 4);
  r.replySort = ResolveChoice(r.replySort, lower.replySort, 4);
  r.quoteStyle = ResolveChoice(r.quoteStyle, lower.quoteStyle, 4);
  r.taglineUsage = ResolveChoice(r.taglineUsage, lower.taglineUsage, 5);

  auto* to = reinterpret_cast<uint8_t*>(&r);
  const auto* from = reinterpret_cast<const uint8_t*>(&lower);
  const uint32_t mask = r.defaultMask;
  for (const MaskedField& f : kMaskedFields)
    if (mask & f.bit) std::memcpy(to + f.offset, from + f.offset, f.size);
  // An empty editor command never overrides the one below it, whatever its bit says.
  if (r.editorCommand[0] == 0) std::memcpy(r.editorCommand, lower.editorCommand, sizeof r.editorCommand);
  // A deferring setting keeps deferring only while the lower level defers too.
  r.defaultMask = mask & uint32_t(lower.defaultMask);
}

void ApplyPreferences(const std::string& packetName, const char* areaKey) {
  PreferenceState& s = State();
  const bool hasKey = areaKey != nullptr;
  const std::string key = hasKey ? areaKey : "";
  if (s.valid && s.packetName == packetName && s.hasKey == hasKey && s.key == key) return;

  PreferenceRecord r;
  if (hasKey) {
    r = LoadPreferenceLevel(3, packetName, key);
    Resolve(r, LoadPreferenceLevel(2, packetName, ""));
  } else {
    r = LoadPreferenceLevel(2, packetName, "");
  }
  Resolve(r, LoadPreferenceLevel(1, packetName, ""));
  Resolve(r, BuiltInPreferences());

  s.record = r;
  s.valid = true;
  s.packetName = packetName;
  s.hasKey = hasKey;
  s.key = key;
}

// Start-up reads the defaults afresh, whatever was resolved before.
void ApplyDefaultPreferences() {
  ResetPreferences();
  ApplyPreferences("", nullptr);
}

const PreferenceRecord& Preferences() { return State().record; }

void ResetPreferences() { State() = PreferenceState{}; }

bool ReadPreference(uint16_t valueBit) { return (Preferences().readFlags & valueBit) != 0; }

bool EntryPreference(uint8_t valueBit) { return (Preferences().entryFlags & valueBit) != 0; }

}  // namespace config
