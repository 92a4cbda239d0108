// Opening and closing a Blue Wave packet, in place, and the header fields taken from its .INF.
#include <algorithm>
#include <new>

#include "formats/bluewave/bluewave.h"
#include "formats/bluewave/bluewavepacket.h"
#include "model/openpacket.h"

namespace formats {

using namespace bluewave;

std::unique_ptr<model::MailPacket> CreateBlueWavePacket() { return std::make_unique<BlueWavePacket>(); }

std::optional<std::string> FindBlueWavePrefix(const std::string& dir) {
  for (const platform::DirEntry& found : platform::FindFiles(dir, "*.INF")) {
    const std::string& name = found.name;
    // The name may become the packet's base name.
    if (name.size() >= 4 && model::IsPlainBaseName(name.substr(0, name.size() - 4)))
      return dir + name.substr(0, name.size() - 3);
  }
  return std::nullopt;
}

namespace {

// The packet's base name from the packet id: a length byte of 1 to 8 and that many characters, or text
// from the first byte on, or (empty, or not fit to name files) the base name of the .INF file.
std::string PacketIdName(const InfHeader& header, const std::string& infBaseName) {
  const auto* id = reinterpret_cast<const uint8_t*>(header.packetId);
  std::string name;
  if (id[0] >= 1 && id[0] <= 8) {
    for (int i = 1; i <= id[0] && id[i] != 0; ++i) name += char(id[i]);
  } else if (id[0] != 0) {
    name = platform::FieldText(header.packetId).substr(0, 8);
  }
  return model::IsPlainBaseName(name) ? name : infBaseName;
}

// "work/MYBBS." gives "MYBBS".
std::string BaseNameOfPrefix(const std::string& prefix) {
  std::string name = prefix;
  if (!name.empty() && name.back() == '.') name.pop_back();
  size_t slash = name.rfind(platform::kPathSeparator);
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

template <size_t N, size_t M>
void CopyName(char (&target)[N], const char (&source)[M]) {
  platform::SetFieldText(target, platform::FieldText(source));
}

}  // namespace

BlueWavePacket::~BlueWavePacket() { Close(); }

int BlueWavePacket::OpenFiles(const std::string& pathPrefix) {
  infPath_ = pathPrefix + "inf";
  if (!AreaFile().Open(infPath_, "r+b")) return model::kOpenMissingFiles;
  if (replyBuilding_) return model::kOpenOk;
  if (!recordFile.Open(pathPrefix + "fti", "r+b") || !MessageFile().Open(pathPrefix + "dat", "r+b") ||
      !IndexFile().Open(pathPrefix + "mix", "r+b"))
    return model::kOpenMissingFiles;
  return model::kOpenOk;
}

void BlueWavePacket::TakeHeaderFields(const std::string& pathPrefix) {
  InfHeader header;
  platform::RecordFromBytes(header, facts.packetInfo);
  CopyName(facts.userName, header.loginName);
  CopyName(facts.aliasName, header.aliasName);
  CopyName(facts.systemName, header.systemName);
  CopyName(facts.sysopName, header.sysopName);
  facts.fromToLength = header.fromToLength >= 1 && header.fromToLength <= 35 ? header.fromToLength : 35;
  facts.subjectLength = header.subjectLength >= 1 && header.subjectLength <= 71 ? header.subjectLength : 71;
  for (int i = 0; i < 7; ++i) facts.netmailAllowed[i] = (header.netmailFlags & kNetmailBits[i]) ? 1 : 0;
  facts.canConfigureOffline = (header.controlFlags & kNoOfflineConfig) ? 0 : 1;
  facts.knowsActiveAreas = 1;
  facts.canForward = header.canForward;
  facts.canRequestFiles = (header.controlFlags & kNoFileRequests) ? 0 : 1;
  facts.maxFileRequests = header.maxFileRequests;
  facts.colourFileList = header.fileListType == kColourFileList ? 1 : 0;
  model::PacketState().packetBaseName = PacketIdName(header, BaseNameOfPrefix(pathPrefix));
}

int BlueWavePacket::Open(const std::string& pathPrefix) {
  Close();
  replyBuilding_ = model::PacketState().replyBuildMode;
  opened_ = true;
  if (int result = OpenFiles(pathPrefix); result != model::kOpenOk) return result;

  facts.bulletinCount = 0;
  replies.count = 0;
  if (!AreaFile().Seek(0) || !AreaFile().ReadExact(facts.packetInfo, kInfHeaderSize)) return model::kOpenMissingFiles;
  InfHeader header;
  platform::RecordFromBytes(header, facts.packetInfo);
  const uint32_t headerLength = std::max<uint32_t>(header.infoHeaderLength, kInfHeaderSize);
  const uint32_t recordLength = std::max<uint32_t>(header.areaRecordLength, kInfAreaRecordSize);
  SetAreaLayout(headerLength, recordLength);
  // Longer message and index records are read with their extra bytes skipped.
  messageRecordLength_ = std::max<uint32_t>(header.messageRecordLength, kFtiRecordSize);
  SetIndexRecordLength(std::max<uint32_t>(header.indexRecordLength, kMixRecordSize));

  TakeHeaderFields(pathPrefix);
  int64_t infSize = AreaFile().Size();
  facts.areaCount = infSize > int64_t(headerLength) ? uint32_t((infSize - headerLength) / recordLength) : 0;
  if (!replyBuilding_) CollectBulletins();

  try {
    selection.currentIndex = 0;
    StartAreaWindow();
    if (replyBuilding_) {
      StartReplyBuilding();
      return model::kOpenOk;
    }
    recordCacheFirst = 65535;
    recordCacheLast = 0;
    recordCache.assign(kRecordWindowSize, FtiRecord{});
    recordBytes_.assign(size_t(kRecordWindowSize) * messageRecordLength_, 0);
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  datSize_ = MessageFile().Size();
  ftiRecords_ = std::max<int64_t>(recordFile.Size(), 0) / messageRecordLength_;
  const int result = MailPacket::Open(pathPrefix);
  scanWindow_.Release();
  scanStart_ = -1;
  scanBytes_ = nullptr;
  return result;
}

void BlueWavePacket::Close() {
  if (!opened_) return;
  opened_ = false;
  if (ReleaseAreasOrReplyBuilding(replyBuilding_)) return;
  recordFile.Close();
  MessageFile().Close();
  IndexFile().Close();
  recordCache.clear();
  recordCache.shrink_to_fit();
  recordBytes_.clear();
  recordBytes_.shrink_to_fit();
  MailPacket::Close();
}

}  // namespace formats
