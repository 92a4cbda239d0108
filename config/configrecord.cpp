#include "config/configrecord.h"

#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace config {
namespace {
// Native, and it ignores the paths stored in an archive: everything lands in the work directory.
constexpr const char* kLhaUnpackCommand = "lhasa efi";
}  // namespace

using platform::SetFieldText;

ConfigState& Config() {
  static ConfigState state;
  return state;
}

void SetConfigDefaults(ConfigRecord& r, const std::string& startDir) {
  r = ConfigRecord{};
  SetFieldText(r.zipPackCommand, "zip -u -j -9");
  SetFieldText(r.zipUnpackCommand, "unzip -o -j");
  SetFieldText(r.arjPackCommand, "arj u -jm -y");
  SetFieldText(r.arjUnpackCommand, "arj e -y");
  SetFieldText(r.rarPackCommand, "rar u -m5 -y");
  SetFieldText(r.rarUnpackCommand, "unrar-free -f --extract-no-paths");
  SetFieldText(r.uc2PackCommand, "uc2 a !NEWER -tt");
  SetFieldText(r.uc2UnpackCommand, "uc2 e");
  SetFieldText(r.lhaPackCommand, "lha u");
  SetFieldText(r.lhaUnpackCommand, kLhaUnpackCommand);
  SetFieldText(r.messageEditor, "!");

  static const uint16_t modes[5][4] = {{80, 25, 0x0003, 0x0000},
                                       {80, 50, 0x1112, 0x0000},
                                       {80, 60, 0x4F02, 0x0108},
                                       {132, 43, 0x4F02, 0x010A},
                                       {132, 60, 0x4F02, 0x010C}};
  for (int i = 0; i < 5; ++i) {
    r.videoModes[i].columns = modes[i][0];
    r.videoModes[i].rows = modes[i][1];
    r.videoModes[i].ax = modes[i][2];
    r.videoModes[i].bx = modes[i][3];
  }
  r.videoModeNumber = 1;

  SetFieldText(r.dataDir, startDir + "data");
  SetFieldText(r.workDir, startDir + "work");
  SetFieldText(r.replyWorkDir, startDir + "reply");
  SetFieldText(r.replyPacketDir, startDir + "upload");
  SetFieldText(r.packetDir, startDir + "download");
  SetFieldText(r.unpackedDir, startDir + "packets");
  SetFieldText(r.oldPacketDir, startDir + "oldpkts");

  if (const char* pgp = std::getenv("PGPPATH")) SetFieldText(r.pgpPath, pgp);

  r.leftMargin = 1;
  r.rightMargin = 0;
  r.justifyMode = 0;
  SetFieldText(r.packetFilePatterns, "*.QW? OMEN*.* *.MO? *.TU? *.WE? *.TH? *.FR? *.SA? *.SU?");
  r.miscFlags = 0x1B;
  r.screenSaverSeconds = 300;
  r.packetSortKey = 1;
  r.packetFlags = 0x000B;
  SetFieldText(r.bwVersionNumber, "@VER@");
  SetFieldText(r.tempMessageFile, "msgtemp.txt");
  SetFieldText(r.titleTemplate, "Corvalind/@OS@ - @BBS@");
  SetFieldText(r.bwTearLine, kDefaultBwTearLine);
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

void WriteRecord(const std::string& name, const ConfigRecord& record) {
  if (name.empty()) return;
  platform::File f(name, "wb");
  if (!f) return;
  f.Write(&record, sizeof record);
}
}  // namespace

bool LoadConfig() {
  ConfigState& state = Config();
  if (ReadRecord(state.configFileName, state.record)) return false;
  SetConfigDefaults(state.record, platform::CurrentDirectory());
  WriteRecord(state.configFileName, state.record);
  return true;
}

void SaveConfig() {
  ConfigState& state = Config();
  state.record.savedMarker = 1;
  WriteRecord(state.configFileName, state.record);
}

void RevertConfig() {
  ConfigState& state = Config();
  ConfigRecord fromFile;
  if (ReadRecord(state.configFileName, fromFile)) state.record = fromFile;
}

std::string EnsureTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
  return path;
}

void EnsureTrailingBackslash(char (&path)[256]) {
  SetFieldText(path, EnsureTrailingBackslash(platform::FieldText(path)));
}

namespace {
// A damaged file may hold text fields without their terminator; cut them at their last byte so that no
// reader runs on into the next field.
template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = 0;
}
void TerminateTextFields(ConfigRecord& r) {
  for (auto* f : {&r.zipPackCommand, &r.zipUnpackCommand, &r.arjPackCommand, &r.arjUnpackCommand, &r.rarPackCommand,
                  &r.rarUnpackCommand, &r.uc2PackCommand, &r.uc2UnpackCommand, &r.lhaPackCommand,
                  &r.lhaUnpackCommand, &r.auxPackCommand, &r.auxUnpackCommand, &r.messageEditor, &r.spellChecker,
                  &r.taglineManager, &r.pgpPath, &r.dataDir, &r.packetDir, &r.replyPacketDir, &r.workDir,
                  &r.replyWorkDir, &r.unpackedDir, &r.oldPacketDir, &r.packetFilePatterns, &r.tempMessageFile})
    Terminate(*f);
  for (auto& program : r.externalPrograms) Terminate(program);
  Terminate(r.userName);
  Terminate(r.pgpUserId);
  Terminate(r.titleTemplate);
  Terminate(r.bwTearLine);
  Terminate(r.bwVersionNumber);
  Terminate(r.internetAddress);
}
}  // namespace

void NormaliseConfig(ConfigRecord& r) {
  TerminateTextFields(r);
  r.packetFlags = uint16_t(r.packetFlags & ~kKeepPacketsUnpacked);
  for (auto* dir : {&r.dataDir, &r.packetDir, &r.replyPacketDir, &r.workDir, &r.replyWorkDir, &r.unpackedDir,
                    &r.oldPacketDir})
    EnsureTrailingBackslash(*dir);
  if (r.tempMessageFile[0] == 0) SetFieldText(r.tempMessageFile, "msgtemp.txt");
  // The first default, jlha's "lha e", keeps the paths stored in an archive and starts slowly.
  if (platform::FieldText(r.lhaUnpackCommand) == "lha e") SetFieldText(r.lhaUnpackCommand, kLhaUnpackCommand);
}

int LeftMargin(const ConfigRecord& r) { return r.leftMargin == 0 ? 1 : r.leftMargin; }

int RightMargin(const ConfigRecord& r, int columns) {
  if (r.rightMargin == 0 || r.rightMargin > columns - 1) return columns - 1;
  return r.rightMargin;
}

}  // namespace config
