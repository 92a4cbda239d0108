// The host information file: the packet information block built from CONTROL.DAT, followed by one area
// record per conference. It is the packet's area table while the packet is open, and what reply building
// reads when the packet is gone.
#include <algorithm>
#include <cstring>
#include <new>

#include "config/configrecord.h"
#include "formats/qwk/control.h"
#include "formats/qwk/qwkpacket.h"
#include "model/infoblock.h"
#include "model/openpacket.h"
#include "model/textwindow.h"

namespace formats {

namespace {

using InfHeader = model::PacketInfoBlock;
constexpr uint32_t kInfHeaderSize = sizeof(InfHeader);

constexpr uint16_t kConferenceFlags = model::kAreaAnyName | model::kAreaPostAllowed;

model::AreaRecord ConferenceRecord(const qwk::Conference& conference) {
  model::AreaRecord record{};
  const std::string number = std::to_string(conference.number);
  platform::SetFieldText(record.areaNumber, number);
  platform::SetFieldText(record.areaTag, number);
  platform::SetFieldText(record.areaTitle, conference.name);
  record.areaFlags = kConferenceFlags;
  record.networkType = 0;
  return record;
}

template <size_t N, size_t M>
void CopyName(char (&target)[N], const char (&source)[M]) {
  platform::SetFieldText(target, platform::FieldText(source));
}

}  // namespace

void QwkPacket::ReadDoorId() {
  std::memset(controlName, 0, sizeof controlName);
  platform::File file;
  if (!file.Open(dir_ + "door.id", "rb")) return;
  const qwk::DoorFacts door = qwk::ReadDoorId(file);
  platform::SetFieldText(controlName, door.controlName);
  if (door.acceptsAdd && door.acceptsDrop) facts.canConfigureOffline = 1;
  if (door.mixedCase) {
    facts.mixedCase = 1;
    doorMixedCase_ = true;
  }
}

void QwkPacket::FillPacketInfo() {
  InfHeader header{};
  header.version = 0;  // marks QWK in the host information file
  header.archiverType = model::PacketState().archiverCode;
  platform::SetFieldText(header.loginName, platform::FieldText(facts.userName));
  platform::SetFieldText(header.sysopName, platform::FieldText(facts.sysopName));
  platform::SetFieldText(header.systemName, platform::FieldText(facts.systemName));
  header.fromToLength = 25;
  header.subjectLength = 25;
  header.infoHeaderLength = uint16_t(kInfHeaderSize);
  header.areaRecordLength = uint16_t(sizeof(model::AreaRecord));
  header.indexRecordLength = uint16_t(sizeof(model::AreaIndexRecord));
  header.messageRecordLength = model::kClassicMessageRecordLength;
  header.usesUploadFile = 1;
  header.qwkMarker = 1;
  platform::SetFieldText(header.packetId, model::PacketState().packetBaseName);
  CopyName(header.doorControlName, controlName);
  header.doorFlags = uint8_t((facts.canConfigureOffline ? model::kDoorAcceptsChanges : 0) |
                             (doorMixedCase_ ? model::kDoorMixedCase : 0));
  platform::RecordToBytes(header, facts.packetInfo);
}

int QwkPacket::ReadControl(std::vector<std::string>& bulletinFiles) {
  platform::File control;
  const bool haveControl = control.Open(dir_ + "control.dat", "rb");
  qwk::TextLines lines(control);
  qwk::ControlHead head;
  if (haveControl) head = qwk::ReadControlHead(lines);
  platform::SetFieldText(facts.systemName, head.systemName);
  platform::SetFieldText(facts.sysopName, head.sysopName);
  platform::SetFieldText(facts.userName, head.userName);
  std::memset(facts.aliasName, 0, sizeof facts.aliasName);
  // The board's id names the reply packet and every file kept for the board.
  if (!head.bbsId.empty()) model::PacketState().packetBaseName = head.bbsId;

  FillPacketInfo();
  infPath_ = platform::FieldText(config::Cfg().dataDir) + model::PacketState().packetBaseName + ".inf";
  if (!AreaFile().Open(infPath_, "w+b") || !AreaFile().Write(facts.packetInfo, kInfHeaderSize))
    return model::kOpenMissingFiles;

  // A list shorter than it claims ends with the file; the file names after it are then missing too.
  facts.areaCount = 0;
  listed_.Clear();
  if (haveControl) {
    for (const qwk::Conference& conference : qwk::ReadConferences(lines, head.conferences))
      if (int result = AddConferenceArea(conference); result != model::kOpenOk) return result;
    bulletinFiles = qwk::ReadControlFiles(lines);
  }
  if (!AreaFile().Flush()) return model::kOpenWriteFailed;
  return model::kOpenOk;
}

int QwkPacket::AddConferenceArea(const qwk::Conference& conference) {
  const model::AreaRecord record = ConferenceRecord(conference);
  if (!AreaFile().Write(&record, sizeof record)) return model::kOpenWriteFailed;
  listed_.Add(conference.number);
  ++facts.areaCount;
  return model::kOpenOk;
}

int QwkPacket::AddUnlistedConferences() {
  // CONTROL.DAT may list fewer conferences than the messages use; those get areas named by their number.
  const qwk::ConferenceSet indexed = qwk::IndexedConferences(dir_);
  const uint32_t before = facts.areaCount;
  int added = model::kOpenOk;
  indexed.ForEach([&](uint32_t number) {
    if (added == model::kOpenOk && !listed_.Has(number))
      added = AddConferenceArea({true, uint16_t(number), std::to_string(number)});
  });
  if (added != model::kOpenOk) return added;
  if (facts.areaCount == before) return model::kOpenOk;
  if (!AreaFile().Flush()) return model::kOpenWriteFailed;
  try {
    StartAreaWindow();
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  return model::kOpenOk;
}

int QwkPacket::OpenForReplies(const std::string& pathPrefix) {
  infPath_ = pathPrefix + "inf";
  if (int result = OpenHostInformation(infPath_, model::kOpenMissingFiles); result != model::kOpenOk) return result;
  InfHeader header;
  platform::RecordFromBytes(header, facts.packetInfo);
  const std::string id = platform::FieldText(header.packetId);
  if (platform::IsPlainFileName(id)) model::PacketState().packetBaseName = id;
  // What the door said is kept with the board: where area changes go, whether it takes them, and whether
  // it takes mixed case (else the settings decide).
  CopyName(controlName, header.doorControlName);
  facts.canConfigureOffline = (header.doorFlags & model::kDoorAcceptsChanges) ? 1 : 0;
  doorMixedCase_ = (header.doorFlags & model::kDoorMixedCase) != 0;
  facts.mixedCase = (doorMixedCase_ || (config::Cfg().packetFlags & config::kQwkAlwaysMixedCase)) ? 1 : 0;
  return model::kOpenOk;
}

}  // namespace formats
