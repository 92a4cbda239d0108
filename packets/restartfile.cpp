#include "packets/restartfile.h"

#include <algorithm>
#include <cstring>

#include "config/configrecord.h"
#include "model/openpacket.h"
#include "packets/packetmanager.h"
#include "platform/endian.h"
#include "platform/filelock.h"
#include "platform/files.h"

namespace packets {
namespace {

constexpr char kMark[8] = {'C', 'o', 'r', 'R', 's', 't', 0x1A, 2};

RestartHold& Held() { return PacketManager().restart; }

void ReleaseHeld() {
  RestartHold& held = Held();
  held.file.Close();
  held.lock.Release();
  held.replyWorkLock.Release();
}

RestartRecord RecordFromState(const std::string& name) {
  const model::OpenPacketState& state = model::PacketState();
  RestartRecord record{};
  platform::SetFieldText(record.name, name);
  platform::SetFieldText(record.fullName, name);
  std::memcpy(record.mark, kMark, sizeof record.mark);
  record.archiverCode = state.archiverCode;
  record.repliesLoaded = state.repliesLoaded ? 1 : 0;
  record.replyBuildMode = state.replyBuildMode ? 1 : 0;
  return record;
}

// Creates the file with the given bytes and keeps it open for update and locked.
bool CreateAndHold(const void* bytes, size_t count) {
  ReleaseHeld();
  {
    platform::File out(RestartFilePath(), "wb");
    if (!out || !out.Write(bytes, count) || !out.Flush()) return false;
  }
  RestartHold& held = Held();
  if (!held.file.Open(RestartFilePath(), "r+b")) return false;
  held.lock.LockFile(RestartFilePath());
  return true;
}

bool CreateAndHold(const RestartRecord& record) {
  uint8_t bytes[kRestartRecordSize];
  platform::RecordToBytes(record, bytes);
  return CreateAndHold(bytes, sizeof bytes);
}

}  // namespace

std::string RestartFilePath() { return platform::FieldText(config::Cfg().workDir) + "~RESTART.COR"; }

bool WriteRestartFile() {
  RestartRecord record = RecordFromState(model::PacketState().packetFileName);
  record.packetInfo = CurrentPacketInfo();
  record.classicInfo = ToClassic(record.packetInfo);
  return CreateAndHold(record);
}

bool WriteRestartHead(const std::string& baseName) { return CreateAndHold(RecordFromState(baseName)); }

void UpdateRestartRepliesLoaded() {
  platform::File& held = Held().file;
  if (!held) return;
  uint8_t flag = model::PacketState().repliesLoaded ? 1 : 0;
  if (held.Seek(offsetof(RestartRecord, repliesLoaded))) held.Write(&flag, 1);
  held.Flush();
}

void LockReplyWorkFile(const std::string& path) { Held().replyWorkLock.LockFile(path); }

void CloseRestartFile() { ReleaseHeld(); }

void DeleteRestartFile() {
  ReleaseHeld();
  platform::RemoveFile(RestartFilePath());
}

std::vector<uint8_t> TakeRestartFile() {
  std::vector<uint8_t> bytes;
  platform::File& held = Held().file;
  if (held && held.Seek(0)) {
    bytes.resize(kRestartRecordSize);
    bytes.resize(held.Read(bytes.data(), bytes.size()));
  }
  DeleteRestartFile();
  return bytes;
}

bool RestoreRestartFile(const std::vector<uint8_t>& remembered, const std::string& fileName) {
  std::vector<uint8_t> bytes = remembered;
  std::optional<RestartContents> contents = RestartContentsOf(bytes);
  if (contents && contents->name != fileName) {
    RestartRecord record = RecordFromState(fileName);
    record.archiverCode = contents->archiverCode;
    record.repliesLoaded = contents->repliesLoaded;
    record.replyBuildMode = contents->replyBuildMode;
    record.packetInfo = contents->packetInfo;
    record.classicInfo = ToClassic(record.packetInfo);
    bytes.resize(kRestartRecordSize);
    platform::RecordToBytes(record, bytes.data());
  }
  platform::File out(RestartFilePath(), "wb");
  return out && out.Write(bytes.data(), bytes.size()) && out.Flush();
}

std::optional<RestartContents> RestartContentsOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < sizeof RestartRecord::name) return std::nullopt;
  RestartRecord record{};
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  RestartContents contents;
  contents.name = platform::FieldText(record.name);
  contents.archiverCode = record.archiverCode;
  contents.repliesLoaded = record.repliesLoaded;
  contents.replyBuildMode = record.replyBuildMode;
  if (bytes.size() >= offsetof(RestartRecord, mark)) contents.packetInfo = FromClassic(record.classicInfo);
  if (bytes.size() >= sizeof record && std::memcmp(record.mark, kMark, sizeof kMark) == 0) {
    contents.name = platform::FieldText(record.fullName);
    contents.packetInfo = record.packetInfo;
  }
  return contents;
}

std::optional<RestartContents> ReadRestartFile() {
  platform::File file(RestartFilePath(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(kRestartRecordSize);
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return RestartContentsOf(bytes);
}

std::optional<RestartHead> ReadRestartHead() { return ReadRestartFile(); }

}  // namespace packets
