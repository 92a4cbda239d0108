#include "config/configrecord.h"

#include "config/configfields.h"
#include "config/configuration.h"
#include "platform/files.h"

#include <cstdlib>

namespace config {
namespace {
// Native, and it ignores the paths stored in an archive: everything lands in the work directory.
constexpr const char* kLhaUnpackCommand = "lhasa efi";
}  // namespace

using platform::SetFieldText;

ConfigState& Config() { return Configuration().settings; }

void SetConfigDefaults(ConfigRecord& r, const std::string& startDir) {
  for (const ConfigField& field : ConfigFields()) SetConfigFieldDefault(r, field, startDir);
}

namespace {
bool ReadRecord(const std::string& name, ConfigRecord& record) {
  if (name.empty()) return false;
  platform::File f(name, "rb");
  if (!f) return false;
  uint8_t bytes[kConfigRecordSize];
  if (!f.ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(record, bytes);
  return true;
}

bool WriteRecord(const std::string& name, const ConfigRecord& record) {
  if (name.empty()) return false;
  platform::File f(name, "wb");
  if (!f) return false;
  uint8_t bytes[kConfigRecordSize];
  platform::RecordToBytes(record, bytes);
  return f.Write(bytes, sizeof bytes) && f.Flush();
}
}  // namespace

bool LoadConfig() {
  ConfigState& state = Config();
  if (ReadRecord(state.configFileName, state.record)) return false;
  SetConfigDefaults(state.record, platform::CurrentDirectory());
  WriteRecord(state.configFileName, state.record);
  return true;
}

bool SaveConfig() {
  ConfigState& state = Config();
  state.record.savedMarker = 1;
  return WriteRecord(state.configFileName, state.record);
}

bool RevertConfig() {
  ConfigState& state = Config();
  ConfigRecord fromFile;
  if (!ReadRecord(state.configFileName, fromFile)) return false;
  NormaliseConfig(fromFile);
  state.record = fromFile;
  return true;
}

std::string ExpandHomeDirectory(const std::string& path) {
  if (path != "~" && !path.starts_with("~/")) return path;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string dir = home;
  if (dir.back() == platform::kPathSeparator) dir.pop_back();
  return dir + path.substr(1);
}

void ApplyPendingDirectories() {
  ConfigState& state = Config();
  if (!state.directoriesPending) return;
  for (const ConfigField& field : ConfigFields())
    if (field.kind == ConfigFieldKind::Directory || field.kind == ConfigFieldKind::Environment)
      SetConfigFieldText(state.record, field, ConfigFieldText(state.pendingDirectories, field));
  state.directoriesPending = false;
}

std::string EnsureTrailingSeparator(std::string path) {
  if (!path.empty() && path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
  return path;
}

void EnsureTrailingSeparator(char (&path)[256]) {
  SetFieldText(path, EnsureTrailingSeparator(platform::FieldText(path)));
}

void EnsureDirectorySeparators(ConfigRecord& r) {
  for (const ConfigField& field : ConfigFields())
    if (field.kind == ConfigFieldKind::Directory)
      SetConfigFieldText(r, field, EnsureTrailingSeparator(ExpandHomeDirectory(ConfigFieldText(r, field))));
}

void NormaliseConfig(ConfigRecord& r) {
  // A damaged file may hold text fields without their terminator; cut them at their last byte so that no
  // reader runs on into the next field.
  for (const ConfigField& field : ConfigFields())
    if (IsTextField(field)) reinterpret_cast<char*>(&r)[field.offset + field.width - 1] = 0;
  r.packetFlags = uint16_t(r.packetFlags & ~kKeepPacketsUnpacked);
  EnsureDirectorySeparators(r);
  const std::string noDirectory;
  for (const ConfigField& field : ConfigFields())
    if (field.refilled && ConfigFieldText(r, field).empty()) SetConfigFieldDefault(r, field, noDirectory);
  // The first default, jlha's "lha e", keeps the paths stored in an archive and starts slowly.
  if (platform::FieldText(r.lhaUnpackCommand) == "lha e") SetFieldText(r.lhaUnpackCommand, kLhaUnpackCommand);
}

int LeftMargin(const ConfigRecord& r) { return r.leftMargin == 0 ? 1 : r.leftMargin; }

int RightMargin(const ConfigRecord& r, int columns) {
  if (r.rightMargin == 0 || r.rightMargin > columns - 1) return columns - 1;
  return r.rightMargin;
}

}  // namespace config
