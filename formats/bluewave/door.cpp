// The Blue Wave door's offline configuration as the menu's screens see it: the .PDQ header (else the
// packet information block) turned into door settings and back, and the .OLC put aside while the menu
// runs, to tell at the end whether anything changed.
#include <string>
#include <vector>

#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/replyfiles.h"
#include "platform/endian.h"
#include "platform/fileutil.h"

namespace formats {

using namespace bluewave;

namespace {

bool Exists(const std::string& path) { return platform::FileSize(path) >= 0; }

template <size_t N, size_t M>
std::vector<std::string> Texts(const char (&fields)[N][M]) {
  std::vector<std::string> texts;
  for (const auto& field : fields) texts.push_back(platform::FieldText(field));
  return texts;
}

// Only what the screens changed is written: the other fields keep their bytes.
template <size_t N, size_t M>
void StoreChanged(char (&fields)[N][M], const std::vector<std::string>& texts) {
  for (size_t i = 0; i < N && i < texts.size(); ++i)
    if (platform::FieldText(fields[i]) != texts[i]) platform::SetFieldText(fields[i], texts[i]);
}

void SetBit(LeU16& flags, uint16_t bit, bool on) { flags = uint16_t(on ? flags | bit : flags & ~bit); }

}  // namespace

model::OfflineDoor* BlueWavePacket::Door() { return this; }

bool BlueWavePacket::HasKeptConfig() {
  return Exists(ReplyWorkPath(kOlcExtension)) || Exists(ReplyWorkPath(kPdqExtension));
}

void BlueWavePacket::DropConfig() {
  platform::RemoveFile(ReplyWorkPath(kOlcExtension));
  platform::RemoveFile(ReplyWorkPath(kPdqExtension));
}

void BlueWavePacket::BeginEditing() {
  LoadOfflineConfig();
  WriteOfflineConfig(true);
  const std::string copy = ReplyWorkPath(kOlcCopyExtension);
  platform::RemoveFile(copy);
  platform::RenameFile(ReplyWorkPath(kOlcExtension), copy);
}

bool BlueWavePacket::Changed() {
  return !platform::FilesIdentical(ReplyWorkPath(kOlcExtension), ReplyWorkPath(kOlcCopyExtension));
}

void BlueWavePacket::EndEditing() { platform::RemoveFile(ReplyWorkPath(kOlcCopyExtension)); }

model::DoorSettings BlueWavePacket::Settings() {
  const PdqHeader header = CurrentPdqHeader();
  model::DoorSettings s;
  s.keywords = Texts(header.keywords);
  s.filters = Texts(header.filters);
  s.macros = Texts(header.macros);
  s.hotKeys = header.flags & kOptionHotKeys;
  s.expertMenus = header.flags & kOptionExpertMenus;
  s.doorGraphics = header.flags & kOptionDoorGraphics;
  s.ownMessages = !(header.flags & kOptionOwnMessages);  // the bit leaves them out
  s.password = ClearForm(platform::FieldText(header.password));
  s.passwordType = header.passwordType;
  return s;
}

bool BlueWavePacket::StoreSettings(const model::DoorSettings& s) {
  PdqHeader header = CurrentPdqHeader();
  StoreChanged(header.keywords, s.keywords);
  StoreChanged(header.filters, s.filters);
  StoreChanged(header.macros, s.macros);
  SetBit(header.flags, kOptionHotKeys, s.hotKeys);
  SetBit(header.flags, kOptionExpertMenus, s.expertMenus);
  SetBit(header.flags, kOptionDoorGraphics, s.doorGraphics);
  SetBit(header.flags, kOptionOwnMessages, !s.ownMessages);
  if (ClearForm(platform::FieldText(header.password)) != s.password)
    platform::SetFieldText(header.password, StoredForm(s.password));
  header.passwordType = s.passwordType;
  return StorePdqHeader(header);
}

}  // namespace formats
