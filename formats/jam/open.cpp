// Opening and closing a set of JAM bases: the configuration file, one area record per base in the host
// information file, the counts from each base's index and last-read files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/jam/jambase.h"
#include "model/infoblock.h"
#include "model/openpacket.h"
#include "model/textoptions.h"
#include "ui/dialogs.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

std::unique_ptr<model::MailPacket> CreateJamBase() { return std::make_unique<JamBase>(); }

namespace {

constexpr uint32_t kInfHeaderSize = model::kPacketInfoSize;
constexpr uint16_t kLocalFlags = model::kAreaAnyName | model::kAreaPostAllowed;

uint16_t AreaFlags(char type) {
  if (type == 'E') return kLocalFlags | model::kAreaNetworked;
  if (type == 'N') return kLocalFlags | model::kAreaNetworked | model::kAreaNetmail;
  return kLocalFlags;
}

}  // namespace

JamBase::~JamBase() { Close(); }

int JamBase::Open(const std::string& configPath) {
  Close();
  opened_ = true;
  configPath_ = configPath;
  areas_.clear();
  facts.areaCount = 0;
  replies.count = 0;
  selection.currentIndex = 0;
  current_ = 0;
  model::HeaderTable().valid = false;
  if (int result = ReadConfiguration(configPath); result != model::kOpenOk) return result;
  if (int result = WriteAreaFiles(); result != model::kOpenOk) return result;
  try {
    StartAreaWindow();
    // The base part of Open is not run (it would make a flags file by walking every base): the text
    // window and the empty reply state come from here.
    StartReplyBuilding();
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  if (!config_.hasTag) return model::kOpenMissingFiles;
  FillPacketInfo();
  if (!AreaFile().Seek(0) || !AreaFile().Write(facts.packetInfo, kInfHeaderSize) || !AreaFile().Flush())
    return model::kOpenWriteFailed;

  const config::ConfigRecord& cfg = config::Cfg();
  const int columns = model::TextOptions().screenColumns;
  const int left = std::max<int>(cfg.leftMargin, 1);
  const int width = (cfg.rightMargin != 0 && cfg.rightMargin < columns) ? cfg.rightMargin - left + 1 : columns - left;
  message.textWidth = uint32_t(std::max(width, 1));
  LoadSavedFlags();
  return model::kOpenOk;
}

int JamBase::ReadConfiguration(const std::string& configPath) {
  platform::File file;
  if (!file.Open(configPath, "rb")) return model::kOpenMissingFiles;
  config_ = jam::ReadConfig(file);
  for (unsigned long line : config_.badLines) {
    char text[64];
    std::snprintf(text, sizeof text, "Error in configuration file line %lu", line);
    ui::ErrorBox(text);
  }

  facts.canForward = 1;
  facts.mixedCase = 1;
  facts.fromToLength = 35;
  facts.subjectLength = 71;
  user_ = FieldText(config::Cfg().userName);
  SetFieldText(facts.userName, user_);
  config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
  alias_ = FieldText(config::Preferences().aliasName);
  SetFieldText(facts.aliasName, alias_);
  SetFieldText(facts.sysopName, config_.sysopName);
  SetFieldText(facts.systemName, config_.systemName);
  userCrc_ = jam::JamCrc(user_);
  return model::kOpenOk;
}

int JamBase::WriteAreaFiles() {
  infPath_ = FieldText(config::Cfg().dataDir) + model::PacketState().packetBaseName + ".inf";
  const std::vector<uint8_t> zeros(kInfHeaderSize, 0);
  if (!AreaFile().Open(infPath_, "w+b") || !AreaFile().Write(zeros.data(), zeros.size()))
    return model::kOpenMissingFiles;
  SetAreaLayout(kInfHeaderSize, sizeof(model::AreaRecord));

  // The area index in the work directory lets the shared operations find the current area's record.
  const std::string indexPath = FieldText(config::Cfg().workDir) + model::PacketState().packetBaseName + ".jix";
  if (!IndexFile().Open(indexPath, "w+b")) return model::kOpenCannotCreate;

  for (const jam::ConfigArea& line : config_.areas) {
    Area area;
    area.path = line.path;
    area.type = line.type;
    if (line.addressNumber >= 1 && line.addressNumber <= config_.addresses.size())
      area.address = config_.addresses[line.addressNumber - 1];
    platform::File jdx, jhr, jlr;
    if (jdx.Open(area.path + ".jdx", "rb")) {
      jhr.Open(area.path + ".jhr", "rb");
      jlr.Open(area.path + ".jlr", "rb");
      const jam::BaseHeader header = ReadBaseHeader(jhr);
      CountArea(area, ScanIndex(jdx, jhr ? jhr.Size() : 0), header, ReadLastRead(jlr, userCrc_).value);
    }

    ++facts.areaCount;
    const std::string number = std::to_string(facts.areaCount);
    model::AreaRecord record{};
    SetFieldText(record.areaNumber, number);
    SetFieldText(record.areaTag, number);
    SetFieldText(record.areaTitle, line.name);
    record.areaFlags = AreaFlags(line.type);
    record.networkType = 0;
    model::AreaIndexRecord index{};
    SetFieldText(index.areaNumber, number);
    index.messageCount = uint16_t(std::min<uint32_t>(area.count, 0xFFFF));
    if (!AreaFile().Write(&record, sizeof record) || !IndexFile().Write(&index, sizeof index))
      return model::kOpenWriteFailed;
    areas_.push_back(std::move(area));
  }
  if (!AreaFile().Flush() || !IndexFile().Flush()) return model::kOpenWriteFailed;
  SetIndexRecordLength(sizeof(model::AreaIndexRecord));
  CountIndexRecords();
  return model::kOpenOk;
}

void JamBase::FillPacketInfo() {
  model::PacketInfoBlock header{};
  header.version = 250;
  header.archiverType = model::PacketState().archiverCode;
  SetFieldText(header.loginName, user_);
  SetFieldText(header.aliasName, alias_);
  SetFieldText(header.sysopName, config_.sysopName);
  SetFieldText(header.systemName, config_.systemName);
  header.canForward = 1;
  header.infoHeaderLength = uint16_t(kInfHeaderSize);
  header.areaRecordLength = uint16_t(sizeof(model::AreaRecord));
  header.indexRecordLength = uint16_t(sizeof(model::AreaIndexRecord));
  header.messageRecordLength = model::kClassicMessageRecordLength;
  header.usesUploadFile = 1;
  header.fromToLength = 35;
  header.subjectLength = 71;
  SetFieldText(header.packetId, config_.tag);
  platform::RecordToBytes(header, facts.packetInfo);
}

void JamBase::Close() {
  if (!opened_) return;
  opened_ = false;
  FlushMessageFlags();
  CloseAreaFiles();
  current_ = 0;
  areas_.clear();
  saved_.clear();
  ReleaseAreasOrReplyBuilding(true);
  IndexFile().Close();
  TextWindow().lines = {};
}

// --- Counting ---

jam::BaseHeader JamBase::ReadBaseHeader(platform::File& jhr) {
  jam::BaseHeader header{};
  uint8_t bytes[sizeof header];
  if (jhr && jhr.Seek(0) && jhr.ReadExact(bytes, sizeof bytes)) platform::RecordFromBytes(header, bytes);
  return header;
}

JamBase::IndexScan JamBase::ScanIndex(platform::File& jdx, int64_t jhrSize) {
  IndexScan scan;
  if (!jdx || !jdx.Seek(0)) return scan;
  // A removed message, and one whose header would lie outside the .jhr, are not offered.
  uint8_t bytes[8 * 512];
  size_t got;
  while ((got = jdx.Read(bytes, sizeof bytes) / 8) > 0) {
    for (size_t i = 0; i < got; ++i) {
      ++scan.records;
      const uint32_t offset = platform::GetU32(bytes + 8 * i + 4);
      if (offset == jam::kRemoved || int64_t(offset) + int64_t(sizeof(jam::MessageHeader)) > jhrSize)
        scan.skipped.push_back(scan.records);
    }
    if (got * 8 < sizeof bytes) break;
  }
  return scan;
}

JamBase::LastReadState JamBase::ReadLastRead(platform::File& jlr, uint32_t userCrc) {
  LastReadState state;
  if (!jlr || !jlr.Seek(0)) return state;
  uint8_t bytes[sizeof(jam::LastRead)];
  for (int64_t n = 0; jlr.ReadExact(bytes, sizeof bytes); ++n) {
    jam::LastRead record;
    platform::RecordFromBytes(record, bytes);
    if (record.userCrc == userCrc) {
      state.record = n;
      state.value = record;
      return state;
    }
  }
  return state;
}

// The .jlr holds message numbers: the user has read every message up to the .jdx position of the
// last-read number.
void JamBase::CountArea(Area& area, const IndexScan& scan, const jam::BaseHeader& header,
                        const jam::LastRead& lastRead) {
  area.count = scan.records - uint32_t(scan.skipped.size());
  const uint32_t base = header.baseMsgNum;
  uint32_t position = lastRead.lastReadMsg != 0 && lastRead.lastReadMsg >= base ? lastRead.lastReadMsg - base + 1 : 0;
  position = std::min(position, scan.records);
  const uint32_t skippedBefore =
      uint32_t(std::upper_bound(scan.skipped.begin(), scan.skipped.end(), position) - scan.skipped.begin());
  area.unread = area.count - std::min(area.count, position - skippedBefore);
}

}  // namespace formats
