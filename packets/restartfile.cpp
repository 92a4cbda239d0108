#include "packets/restartfile.h"

#include <cstring>

#include "config/configrecord.h"
#include "model/openpacket.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace packets {
namespace {

// The file held open from opening until closing.
platform::File& HeldFile() {
  static platform::File file;
  return file;
}

RestartRecord HeadFromState(const std::string& name) {
  const model::OpenPacketState& state = model::PacketState();
  RestartRecord record{};
  platform::SetFieldText(record.name, name);
  record.archiverCode = state.archiverCode;
  record.repliesLoaded = state.repliesLoaded ? 1 : 0;
  record.replyBuildMode = state.replyBuildMode ? 1 : 0;
  return record;
}

// Creates the file with the given bytes and keeps it open for update.
bool CreateAndHold(const void* bytes, size_t count) {
  platform::File& held = HeldFile();
  held.Close();
  {
    platform::File out(RestartFilePath(), "wb");
    if (!out || !out.Write(bytes, count) || !out.Flush()) return false;
  }
  return held.Open(RestartFilePath(), "r+b");
}

}  // namespace

std::string RestartFilePath() { return platform::FieldText(config::Cfg().workDir) + "~RESTART.COR"; }

bool WriteRestartFile() {
  RestartRecord record = HeadFromState(model::PacketState().packetFileName);
  record.packetInfo = CurrentPacketInfo();
  return CreateAndHold(&record, sizeof record);
}

bool WriteRestartHead(const std::string& baseName) {
  RestartRecord record = HeadFromState(baseName);
  return CreateAndHold(&record, kRestartHeadSize);
}

void UpdateRestartRepliesLoaded() {
  platform::File& held = HeldFile();
  if (!held) return;
  uint8_t flag = model::PacketState().repliesLoaded ? 1 : 0;
  if (held.Seek(offsetof(RestartRecord, repliesLoaded))) held.Write(&flag, 1);
  held.Flush();
}

void CloseRestartFile() { HeldFile().Close(); }

void DeleteRestartFile() {
  HeldFile().Close();
  platform::RemoveFile(RestartFilePath());
}

std::vector<uint8_t> TakeRestartFile() {
  std::vector<uint8_t> bytes;
  platform::File& held = HeldFile();
  if (held && held.Seek(0)) {
    bytes.resize(256);
    bytes.resize(held.Read(bytes.data(), bytes.size()));
  }
  DeleteRestartFile();
  return bytes;
}

bool RestoreRestartFile(const std::vector<uint8_t>& bytes) {
  platform::File out(RestartFilePath(), "wb");
  return out && out.Write(bytes.data(), bytes.size()) && out.Flush();
}

std::optional<RestartHead> ReadRestartHead() {
  platform::File file(RestartFilePath(), "r+b");
  if (!file) return std::nullopt;
  uint8_t bytes[kRestartHeadSize] = {};
  size_t got = file.Read(bytes, sizeof bytes);
  if (got < sizeof RestartRecord::name) return std::nullopt;
  RestartHead head;
  head.name = std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), 13));
  head.archiverCode = bytes[13];
  head.repliesLoaded = bytes[14];
  head.replyBuildMode = bytes[15];
  return head;
}

}  // namespace packets
