// The three levels on disk: "default.ini" holds the user's defaults as its one record; the packet's ".ini"
// holds the board's override as record 1 and one record per area override after it. Only whole records
// count: a file cut short ends at its last complete record.
#include <optional>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "platform/files.h"

namespace config {

namespace {

constexpr int64_t kRecordSize = sizeof(PreferenceRecord);

std::string DataFile(const std::string& name) { return platform::FieldText(Cfg().dataDir) + name; }

std::string DefaultsFile() { return DataFile("default.ini"); }

// Empty when the packet's name cannot be used.
std::string PacketFile(const std::string& packetName) {
  // Packet names come from the packet; only a plain name may become a file name.
  return platform::IsPlainFileName(packetName) ? DataFile(packetName + ".ini") : std::string();
}

int64_t RecordCount(const platform::File& f) {
  int64_t size = f.Size();
  return size < 0 ? 0 : size / kRecordSize;
}

// Record index (0-based) of an open file, when the file holds all of it.
std::optional<PreferenceRecord> ReadRecord(platform::File& f, int64_t index) {
  uint8_t bytes[kRecordSize];
  if (index >= RecordCount(f) || !f.Seek(index * kRecordSize) || !f.ReadExact(bytes, sizeof bytes))
    return std::nullopt;
  PreferenceRecord r;
  platform::RecordFromBytes(r, bytes);
  return r;
}

bool WriteRecord(platform::File& f, int64_t index, const PreferenceRecord& r) {
  uint8_t bytes[kRecordSize];
  platform::RecordToBytes(r, bytes);
  return f.Seek(index * kRecordSize) && f.Write(bytes, sizeof bytes);
}

// The key as a record stores it (at most 50 characters).
std::string StoredKey(const std::string& key) {
  PreferenceRecord probe{};
  platform::SetFieldText(probe.key, key);
  return platform::FieldText(probe.key);
}

// Index of the area record for key (records 2 onward), or -1.
int64_t FindAreaRecord(platform::File& f, const std::string& key) {
  const std::string wanted = StoredKey(key);
  const int64_t count = RecordCount(f);
  for (int64_t i = 1; i < count; ++i) {
    std::optional<PreferenceRecord> r = ReadRecord(f, i);
    if (r && platform::FieldText(r->key) == wanted) return i;
  }
  return -1;
}

PreferenceRecord AllDefault(PreferenceRecord r) {
  MakeAllDefault(r);
  return r;
}

// The user's defaults; the built-in values, deferring everywhere, when there are none.
PreferenceRecord LoadDefaults() {
  platform::File f(DefaultsFile(), "rb");
  if (std::optional<PreferenceRecord> r = ReadRecord(f, 0)) return *r;
  return AllDefault(BuiltInPreferences());
}

}  // namespace

PreferenceRecord LoadPreferenceLevel(int level, const std::string& packetName, const std::string& key) {
  if (level != 2 && level != 3) return LoadDefaults();

  // A packet without a usable .ini is governed by the defaults; standing in for an area they defer.
  platform::File f;
  const std::string path = PacketFile(packetName);
  std::optional<PreferenceRecord> packet;
  if (!path.empty() && f.Open(path, "rb")) packet = ReadRecord(f, 0);
  if (!packet) return level == 2 ? LoadDefaults() : AllDefault(LoadDefaults());
  if (level == 2) return *packet;

  if (int64_t i = FindAreaRecord(f, key); i > 0)
    if (std::optional<PreferenceRecord> area = ReadRecord(f, i)) return *area;
  return AllDefault(*packet);
}

bool SavePreferences(int level, const std::string& packetName, const std::vector<std::string>& keys,
                     const PreferenceRecord& record) {
  const std::string path = level == 2 || level == 3 ? PacketFile(packetName) : DefaultsFile();
  if (path.empty()) return false;
  platform::File f;
  if (!f.Open(path, "r+b") && !f.Open(path, "w+b")) return false;
  const bool isNew = RecordCount(f) == 0;

  if (level != 3) return WriteRecord(f, 0, record) && f.Flush();

  if (isNew) {
    // A new packet file starts with a board record that defers to the defaults.
    PreferenceRecord first = AllDefault(LoadDefaults());
    platform::SetFieldText(first.key, "");
    if (!WriteRecord(f, 0, first)) return false;
  }
  for (const std::string& key : keys) {
    PreferenceRecord area = record;
    platform::SetFieldText(area.key, key);
    int64_t index = FindAreaRecord(f, key);
    // Appending after the last whole record also covers a cut-off one.
    if (index < 0) index = RecordCount(f);
    if (!WriteRecord(f, index, area)) return false;
  }
  return f.Flush();
}

bool SavePreferences(int level, const std::string& packetName, const std::string& key,
                     const PreferenceRecord& record) {
  return SavePreferences(level, packetName, std::vector<std::string>{key}, record);
}

}  // namespace config
