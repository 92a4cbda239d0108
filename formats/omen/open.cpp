// Opening and closing an OMEN packet: the system, info and bnames files into the packet information
// block and the area records, then the newmsg conversion, the bulletin, and the base part.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <new>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "formats/omen/newmsg.h"
#include "formats/omen/omen.h"
#include "formats/omen/omenpacket.h"
#include "formats/omen/records.h"
#include "model/infoblock.h"
#include "model/openpacket.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

std::unique_ptr<model::MailPacket> CreateOmenPacket() { return std::make_unique<OmenPacket>(); }

namespace omen {

std::string BoardFileName(const char* stem, const char* extension) {
  return std::string(stem) + platform::UpperAscii(model::PacketState().omenId) + extension;
}

std::string ReplyTextName(uint32_t nn) {
  char number[8];
  std::snprintf(number, sizeof number, "%02u", unsigned(nn % 100));
  return "MSG" + platform::UpperAscii(model::PacketState().omenId) + number + ".TXT";
}

}  // namespace omen

namespace {

constexpr uint32_t kInfoSize = model::kPacketInfoSize;
constexpr size_t kMostBulletins = 1;

std::string Id() { return model::PacketState().omenId; }
std::string WorkName(const char* stem, const char* extension) { return stem + Id() + extension; }

// "SYSOP Name" and "SELECT ON" lines of the info file.
struct InfoFacts {
  std::string sysop;
  bool select = true;
};

InfoFacts ReadInfo(const std::string& path) {
  InfoFacts facts;
  platform::File in;
  if (!in.Open(path, "rb")) return facts;
  while (std::optional<std::string> line = platform::ReadLine(in, 256)) {
    const std::string upper = platform::UpperAscii(*line);
    if (upper.rfind("SYSOP", 0) == 0)
      facts.sysop = std::string(platform::Trimmed(line->size() > 6 ? line->substr(6) : std::string()));
    else if (upper.rfind("SELECT", 0) == 0)
      facts.select = upper.size() >= 9 && upper.compare(7, 2, "ON") == 0;
  }
  return facts;
}

// Board number -> name from the bnames file; a line without ":" or without a number is skipped.
std::map<uint32_t, std::string> ReadBoardNames(const std::string& path) {
  std::map<uint32_t, std::string> names;
  platform::File in;
  if (!in.Open(path, "rb")) return names;
  while (std::optional<std::string> line = platform::ReadLine(in, 256)) {
    const size_t colon = line->find(':');
    if (colon == std::string::npos) continue;
    const std::string_view number = platform::Trimmed(std::string_view(*line).substr(0, colon));
    if (number.empty() || number.size() > 5 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const uint32_t value = uint32_t(std::stoul(std::string(number)));
    if (value > 65535) continue;
    names.emplace(value, std::string(platform::Trimmed(std::string_view(*line).substr(colon + 1))));
  }
  return names;
}

}  // namespace

namespace omen {

// The area record of a system file record. Boards number up to 65535: the high byte is the record's
// third byte. Without a name from bnames the system file's short name serves.
model::AreaRecord AreaOf(const SystemArea& area, const std::map<uint32_t, std::string>& names) {
  model::AreaRecord record{};
  const uint32_t number = area.number | (uint32_t(area.numberHigh) << 8);
  const std::string text = std::to_string(number);
  SetFieldText(record.areaNumber, text);
  SetFieldText(record.areaTag, text);
  if (auto found = names.find(number); found != names.end())
    SetFieldText(record.areaTitle, found->second);
  else
    SetFieldText(record.areaTitle, std::string(area.name, std::min<size_t>(area.nameLength, sizeof area.name)));
  // Only a board that says so takes messages; one that is both private and public takes both kinds.
  uint16_t flags = 0;
  if (area.flags & kBoardPost) flags |= model::kAreaPostAllowed;
  const bool privateOnly = area.flags & kBoardPrivateOnly, publicOnly = area.flags & kBoardPublicOnly;
  if (privateOnly && !publicOnly) flags |= model::kAreaNoPublic;
  if (publicOnly && !privateOnly) flags |= model::kAreaNoPrivate;
  if (area.flags & kBoardNetmail) flags |= model::kAreaNetworked | model::kAreaNetmail;
  if (area.flags & kBoardAnyName) flags |= model::kAreaAlias | model::kAreaAnyName;
  if (area.flags & kBoardSelected) flags |= model::kAreaActive;
  record.areaFlags = flags;
  return record;
}

}  // namespace omen

OmenPacket::~OmenPacket() { Close(); }

int OmenPacket::Open(const std::string& pathPrefix) {
  Close();
  opened_ = true;
  replyBuilding_ = model::PacketState().replyBuildMode;
  SetAreaLayout(kInfoSize, sizeof(model::AreaRecord));
  facts.fromToLength = 35;
  facts.subjectLength = 71;
  if (replyBuilding_) return OpenForReplies();

  const size_t slash = pathPrefix.rfind(platform::kPathSeparator);
  dir_ = slash == std::string::npos ? std::string() : pathPrefix.substr(0, slash + 1);
  SetFieldText(facts.userName, FieldText(config::Cfg().userName));
  config::ApplyPreferences(Id(), nullptr);
  SetFieldText(facts.aliasName, FieldText(config::Preferences().aliasName));
  replies.count = 0;
  selection.currentIndex = 0;
  facts.knowsActiveAreas = 1;

  if (int result = ReadBoardFiles(); result != model::kOpenOk) return result;
  if (int result = ConvertMessages(); result != model::kOpenOk) return result;
  CollectBulletins();
  // The flags file is named by the board, as everything else.
  return MailPacket::Open(dir_ + "omen" + Id() + ".");
}

int OmenPacket::ReadBoardFiles() {
  platform::File system;
  if (platform::FileSize(platform::ResolvePath(dir_ + WorkName("newmsg", ".txt"))) < 0 ||
      !system.Open(dir_ + WorkName("system", ".bbs"), "rb"))
    return model::kOpenMissingFiles;
  const int64_t size = std::max<int64_t>(system.Size(), 0);
  // A file shorter than its header has no areas; a last record cut short is not one.
  facts.areaCount = size > int64_t(sizeof(omen::SystemHeader))
                        ? uint32_t((size - int64_t(sizeof(omen::SystemHeader))) / sizeof(omen::SystemArea))
                        : 0;
  omen::SystemHeader header{};
  if (!system.ReadExact(&header, sizeof header)) header = omen::SystemHeader{};
  SetFieldText(facts.systemName, std::string(header.name, std::min<size_t>(header.nameLength, sizeof header.name)));

  const InfoFacts info = ReadInfo(dir_ + WorkName("info", ".bbs"));
  SetFieldText(facts.sysopName, info.sysop);
  facts.knowsActiveAreas = info.select ? 1 : 0;
  facts.canConfigureOffline = facts.knowsActiveAreas;

  model::PacketInfoBlock block{};
  block.version = 253;
  block.archiverType = model::PacketState().archiverCode;
  SetFieldText(block.loginName, FieldText(facts.userName));
  SetFieldText(block.aliasName, FieldText(facts.aliasName));
  SetFieldText(block.sysopName, FieldText(facts.sysopName));
  SetFieldText(block.systemName, FieldText(facts.systemName));
  block.infoHeaderLength = uint16_t(kInfoSize);
  block.areaRecordLength = uint16_t(sizeof(model::AreaRecord));
  block.indexRecordLength = uint16_t(sizeof(model::AreaIndexRecord));
  block.messageRecordLength = model::kClassicMessageRecordLength;
  block.usesUploadFile = 1;
  block.fromToLength = 35;
  block.subjectLength = 71;
  SetFieldText(block.packetId, Id());
  platform::RecordToBytes(block, facts.packetInfo);

  const std::string infPath = FieldText(config::Cfg().dataDir) + Id() + ".inf";
  if (!AreaFile().Open(infPath, "w+b") || !AreaFile().Write(facts.packetInfo, kInfoSize))
    return model::kOpenCannotCreate;
  const std::map<uint32_t, std::string> names = ReadBoardNames(dir_ + WorkName("bnames", ".bbs"));
  for (uint32_t a = 0; a < facts.areaCount; ++a) {
    omen::SystemArea area{};
    if (!system.ReadExact(&area, sizeof area)) {
      facts.areaCount = a;
      break;
    }
    const model::AreaRecord record = omen::AreaOf(area, names);
    if (!AreaFile().Write(&record, sizeof record)) return model::kOpenWriteFailed;
  }
  if (!AreaFile().Flush()) return model::kOpenWriteFailed;
  try {
    StartAreaWindow();
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  return model::kOpenOk;
}

void OmenPacket::CollectBulletins() {
  facts.bulletinNames.clear();
  facts.bulletinDates.clear();
  facts.bulletinCount = 0;
  const std::string name = omen::BoardFileName("BULLET", ".BBS");
  const std::string path = platform::ResolvePath(dir_ + name);
  if (!platform::IsPlainLiteralFileName(name) || platform::FileSize(path) < 0) return;
  facts.bulletinNames.push_back(path.substr(path.rfind(platform::kPathSeparator) + 1));
  facts.bulletinDates.push_back(config::FormatFileDate(platform::FileTime(path)));
  facts.bulletinCount = uint8_t(std::min(facts.bulletinNames.size(), kMostBulletins));
}

int OmenPacket::OpenForReplies() {
  facts.knowsActiveAreas = 1;
  facts.canConfigureOffline = 1;
  // Upper case is what a board of the kind takes unless it said otherwise.
  facts.mixedCase = 1;
  return OpenHostInformation(FieldText(config::Cfg().dataDir) + model::PacketState().packetBaseName + ".inf",
                             model::kOpenNoMemory);
}

void OmenPacket::Close() {
  if (!opened_) return;
  opened_ = false;
  if (ReleaseAreasOrReplyBuilding(replyBuilding_)) return;
  MessageFile().Close();
  IndexFile().Close();
  headerFile_.Close();
  headerCount_ = 0;
  textSize_ = 0;
  MailPacket::Close();
}

}  // namespace formats
