// Opening and closing a SOUP packet: AREAS into the area table and the area index, an index file for
// every area that came without one, and the host information copy in the data directory.
#include <cstring>
#include <new>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/soup/areas.h"
#include "formats/soup/indexbuild.h"
#include "formats/soup/soup.h"
#include "formats/soup/souppacket.h"
#include "model/infoblock.h"
#include "model/openpacket.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

std::unique_ptr<model::MailPacket> CreateSoupPacket() { return std::make_unique<SoupPacket>(); }

namespace {

constexpr uint8_t kSoupHostVersion = 252;  // the host information's first byte names the format
constexpr const char* kUnknown = "<unknown>";

std::string DirectoryOfPrefix(const std::string& prefix) {
  const size_t slash = prefix.rfind(platform::kPathSeparator);
  return slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
}

bool WriteRecord(platform::File& file, const auto& record) {
  uint8_t bytes[sizeof record];
  platform::RecordToBytes(record, bytes);
  return file.Write(bytes, sizeof bytes);
}

}  // namespace

SoupPacket::~SoupPacket() { Close(); }

int SoupPacket::Open(const std::string& pathPrefix) {
  Close();
  opened_ = true;
  replyBuilding_ = model::PacketState().replyBuildMode;
  dir_ = DirectoryOfPrefix(pathPrefix);
  idSerial_ = 0;
  facts.fromToLength = 36;
  facts.subjectLength = 100;
  facts.knowsActiveAreas = 1;
  facts.canConfigureOffline = 1;
  facts.areaCount = 0;
  SetFieldText(facts.userName, FieldText(config::Cfg().userName));
  SetFieldText(facts.aliasName, FieldText(config::Preferences().aliasName));
  SetFieldText(facts.systemName, kUnknown);
  SetFieldText(facts.sysopName, kUnknown);
  SetAreaLayout(model::kPacketInfoSize, sizeof(model::AreaRecord));
  ForgetOffsets();
  replies.count = 0;
  replies.fileOpen = 0;
  replies.configChanged = 0;
  selection.currentIndex = 0;
  if (replyBuilding_) return OpenForReplies(pathPrefix);

  platform::File areas;
  if (!areas.Open(dir_ + "AREAS", "rb")) return model::kOpenNoAreaList;

  model::PacketInfoBlock info{};
  info.version = kSoupHostVersion;
  info.archiverType = model::PacketState().archiverCode;
  SetFieldText(info.loginName, FieldText(facts.userName));
  SetFieldText(info.aliasName, FieldText(facts.aliasName));
  SetFieldText(info.sysopName, kUnknown);
  SetFieldText(info.systemName, kUnknown);
  info.infoHeaderLength = uint16_t(model::kPacketInfoSize);
  info.areaRecordLength = uint16_t(sizeof(model::AreaRecord));
  info.indexRecordLength = uint16_t(sizeof(model::AreaIndexRecord));
  info.fromToLength = facts.fromToLength;
  info.subjectLength = facts.subjectLength;
  SetFieldText(info.packetId, model::PacketState().packetBaseName);
  platform::RecordToBytes(info, facts.packetInfo);

  infPath_ = pathPrefix + "inf";
  if (!AreaFile().Open(infPath_, "w+b") || !IndexFile().Open(pathPrefix + "mix", "w+b"))
    return model::kOpenCannotCreate;
  if (!AreaFile().Write(facts.packetInfo, model::kPacketInfoSize)) return model::kOpenWriteFailed;
  if (int result = ReadAreas(areas); result != model::kOpenOk) return result;
  if (!AreaFile().Flush() || !IndexFile().Flush()) return model::kOpenWriteFailed;
  try {
    StartAreaWindow();
    line_.reserve(soup::kLineBufferSize);
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  return MailPacket::Open(pathPrefix);
}

int SoupPacket::ReadAreas(platform::File& areasFile) {
  soup::SequentialReader in(areasFile);
  std::string text;
  uint32_t position = 0, messagesBefore = 0;
  bool mailArea = false;
  for (; in.ReadLine(text); ++position) {
    // A line that does not name an area, or names files outside the work directory, is passed over;
    // the areas after it keep their places.
    const std::optional<soup::AreaLine> area = soup::ParseAreaLine(text);
    if (!area || !soup::UsablePrefix(area->prefix)) continue;
    char letter = area->index;
    const int64_t count = PrepareIndex(area->prefix, letter, area->format);
    if (count < 0) return model::kOpenCannotCreate;
    const model::AreaRecord record = soup::AreaRecordOf(*area, position, letter);
    model::AreaIndexRecord index{};
    std::memcpy(index.areaNumber, record.areaNumber, sizeof index.areaNumber);
    index.messageCount = uint16_t(count);
    index.personalCount = 0;
    index.firstMessageRef = messagesBefore;
    messagesBefore += uint32_t(count);
    if (!WriteRecord(AreaFile(), record) || !WriteRecord(IndexFile(), index)) return model::kOpenWriteFailed;
    ++facts.areaCount;
    mailArea = mailArea || soup::IsMailArea(*area);
  }
  if (!mailArea) {
    if (!WriteRecord(AreaFile(), soup::EmailAreaRecord(position))) return model::kOpenWriteFailed;
    ++facts.areaCount;
  }
  return model::kOpenOk;
}

int64_t SoupPacket::PrepareIndex(const std::string& prefix, char& indexLetter, char format) {
  const std::string idxPath = dir_ + prefix + ".IDX";
  if (indexLetter == 'C' || indexLetter == 'c') {
    platform::File idx;
    if (idx.Open(idxPath, "rb")) {
      soup::SequentialReader in(idx);
      std::string line;
      uint32_t count = 0;
      while (count < soup::kMaxAreaMessages && in.ReadLine(line)) ++count;
      return count;
    }
  }
  indexLetter = 'C';
  platform::File msg;
  if (!msg.Open(dir_ + prefix + ".MSG", "rb")) return 0;
  platform::File idx;
  if (!idx.Open(idxPath, "wb")) return -1;
  const uint32_t count = soup::BuildIndex(msg, format, idx);
  if (!idx.Flush()) return -1;
  return count;
}

void SoupPacket::Close() {
  if (!opened_) return;
  opened_ = false;
  if (ReleaseAreasOrReplyBuilding(replyBuilding_)) return;
  ForgetOffsets();
  line_ = {};
  IndexFile().Close();
  MessageFile().Close();
  MailPacket::Close();
}

int SoupPacket::OpenForReplies(const std::string& pathPrefix) {
  // The host information the packet's last opening left: the block and the area table behind it.
  infPath_ = pathPrefix + "inf";
  return OpenHostInformation(infPath_, model::kOpenMissingFiles);
}

bool SoupPacket::SaveInfo(const std::string& path) {
  // The host information: the area table as it stands, with the archiver the packet came in.
  facts.packetInfo[offsetof(model::PacketInfoBlock, archiverType)] = model::PacketState().archiverCode;
  platform::File out;
  if (!AreaFile() || !out.Open(path, "wb") || !out.Write(facts.packetInfo, model::kPacketInfoSize)) return false;
  std::vector<uint8_t> bytes(sizeof(model::AreaRecord));
  for (uint32_t a = 0; a < facts.areaCount; ++a) {
    if (!AreaFile().Seek(int64_t(model::kPacketInfoSize) + int64_t(a) * int64_t(bytes.size())) ||
        !AreaFile().ReadExact(bytes.data(), bytes.size()) || !out.Write(bytes.data(), bytes.size()))
      return false;
  }
  return out.Flush();
}

bool SoupPacket::AddressedToUser(uint32_t, std::string_view user, std::string_view alias) {
  // Every SOUP message is to "All": nothing needs to be read for the flags file.
  return model::IsUserOrAlias("All", user, alias);
}

}  // namespace formats
