// Settling a Hippo packet's areas once its text file is read: the area table is the board's area list
// (from this packet, or saved from an earlier one) or made up from the messages' area names; the header
// file is put in area order and the area index written.
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "config/colours.h"
#include "config/configrecord.h"
#include "formats/hippo/hippo.h"
#include "formats/hippo/hippopacket.h"
#include "formats/hippo/reading.h"
#include "model/infoblock.h"
#include "model/openpacket.h"
#include "platform/fileutil.h"
#include "ui/input.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

namespace {

constexpr size_t kHeaderSize = sizeof(model::MessageHeader);

std::vector<uint8_t> RecordBytes(const std::vector<model::AreaRecord>& records) {
  std::vector<uint8_t> bytes(records.size() * sizeof(model::AreaRecord));
  for (size_t i = 0; i < records.size(); ++i)
    platform::RecordToBytes(records[i], bytes.data() + i * sizeof(model::AreaRecord));
  return bytes;
}

// The area records after the block of a saved area list.
std::vector<model::AreaRecord> ReadSavedAreas(platform::File& file) {
  std::vector<model::AreaRecord> records;
  const int64_t size = file.Size();
  if (size <= int64_t(model::kPacketInfoSize) || !file.Seek(int64_t(model::kPacketInfoSize))) return records;
  const size_t count = size_t((size - int64_t(model::kPacketInfoSize)) / int64_t(sizeof(model::AreaRecord)));
  std::vector<uint8_t> bytes(count * sizeof(model::AreaRecord));
  const size_t got = file.Read(bytes.data(), bytes.size()) / sizeof(model::AreaRecord);
  records.resize(got);
  for (size_t i = 0; i < got; ++i) platform::RecordFromBytes(records[i], bytes.data() + i * sizeof(model::AreaRecord));
  return records;
}

// The area (1-based) of each title, the first of a title given twice.
std::unordered_map<std::string, uint32_t> AreasByTitle(const std::vector<model::AreaRecord>& records) {
  std::unordered_map<std::string, uint32_t> byTitle;
  for (size_t i = 0; i < records.size(); ++i) byTitle.try_emplace(FieldText(records[i].areaTitle), uint32_t(i + 1));
  return byTitle;
}

}  // namespace

void HippoPacket::FillPacketInfo(const std::string& firstAddress) {
  model::PacketInfoBlock block{};
  block.version = 254;  // marks Hippo in the host information file
  block.archiverType = model::PacketState().archiverCode;
  SetFieldText(block.loginName, FieldText(config::Cfg().userName));
  SetFieldText(block.aliasName, FieldText(facts.aliasName));
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  if (!firstAddress.empty()) platform::ParseAddress(firstAddress, zone, net, node, point);
  block.zone = zone;
  block.net = net;
  block.node = node;
  block.point = point;
  SetFieldText(block.sysopName, FieldText(facts.sysopName));
  SetFieldText(block.systemName, FieldText(facts.systemName));
  block.infoHeaderLength = uint16_t(model::kPacketInfoSize);
  block.areaRecordLength = uint16_t(sizeof(model::AreaRecord));
  block.indexRecordLength = uint16_t(sizeof(model::AreaIndexRecord));
  block.messageRecordLength = model::kClassicMessageRecordLength;
  block.usesUploadFile = 1;
  block.fromToLength = 35;
  block.subjectLength = 71;
  SetFieldText(block.packetId, model::PacketState().packetBaseName);
  platform::RecordToBytes(block, facts.packetInfo);
}

void HippoPacket::ShowAreaNotFound(const std::string& name) {
  ui::ScreenGuard guard;
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 26, 7, c + 26, 16, config::GetColour(config::ColourEntry::ErrorFrame),
                 config::GetColour(config::ColourEntry::ErrorTitle), "Area not found from list");
  const uint8_t text = config::GetColour(config::ColourEntry::ErrorText);
  const uint8_t hot = config::GetColour(config::ColourEntry::ErrorHotText);
  ui::PutCentred(9, ("Area: " + name).substr(0, 50), hot);
  static const char* const kLines[] = {"Area names have changed since your last area",
                                       "information update. You should take new area",
                                       "informations to your next Hippo packet. Now",
                                       "ignoring the area information file."};
  for (int i = 0; i < 4; ++i) ui::PutCentred(10 + i, kLines[i], text);
  ui::PutCentred(15, "Press any key to continue", hot);
  ui::ReadFullKey();
}

int HippoPacket::SettleAreas(Reading& reading) {
  std::vector<std::string> numbers(reading.areas.size());  // the area number of each made-up area
  std::vector<model::AreaRecord> table;
  std::string tablePath;
  if (reading.sawInfo) {
    // The board's list from this packet; an area the messages name but the list lacks is added to it,
    // so that its messages can be read.
    table = reading.infoAreas;
    auto byTitle = AreasByTitle(table);
    for (size_t k = 0; k < reading.areas.size(); ++k) {
      auto found = byTitle.find(reading.areas[k].name);
      if (found == byTitle.end()) {
        model::AreaRecord record{};
        const std::string number = std::to_string(table.size() + 1);
        SetFieldText(record.areaNumber, number);
        SetFieldText(record.areaTag, number);
        SetFieldText(record.areaTitle, reading.areas[k].name);
        record.areaFlags = hippo::kMadeUpAreaFlags;
        table.push_back(record);
        found = byTitle.emplace(reading.areas[k].name, uint32_t(table.size())).first;
      }
      numbers[k] = FieldText(table[found->second - 1].areaNumber);
    }
    FillPacketInfo(reading.firstAddress);
    tablePath = reading.savedPath;
    hippoAreaTypes = 1;
  } else if (reading.savedKnown) {
    platform::File saved;
    if (saved.Open(reading.savedPath, "rb")) {
      saved.ReadExact(facts.packetInfo, model::kPacketInfoSize);
      table = ReadSavedAreas(saved);
    }
    model::PacketInfoBlock block;
    platform::RecordFromBytes(block, facts.packetInfo);
    SetFieldText(facts.sysopName, FieldText(block.sysopName));
    SetFieldText(facts.systemName, FieldText(block.systemName));
    const auto byTitle = AreasByTitle(table);
    hippoAreaTypes = 1;
    for (size_t k = 0; k < reading.areas.size() && hippoAreaTypes; ++k) {
      const auto found = byTitle.find(reading.areas[k].name);
      if (found != byTitle.end()) {
        numbers[k] = FieldText(table[found->second - 1].areaNumber);
      } else {
        ShowAreaNotFound(reading.areas[k].name);
        hippoAreaTypes = 0;
      }
    }
    if (hippoAreaTypes) tablePath = reading.savedPath;
  }
  if (!hippoAreaTypes) {
    // Made up from the messages' area names, kept in the work directory only.
    table.clear();
    std::memset(facts.packetInfo, 0, sizeof facts.packetInfo);
    for (size_t k = 0; k < reading.areas.size(); ++k) {
      model::AreaRecord record{};
      numbers[k] = std::to_string(k + 1);
      SetFieldText(record.areaNumber, numbers[k]);
      SetFieldText(record.areaTag, numbers[k]);
      SetFieldText(record.areaTitle, reading.areas[k].name);
      record.areaFlags = hippo::kMadeUpAreaFlags;
      table.push_back(record);
    }
    tablePath = prefix_ + "inf";
  }

  // A saved list is taken as it stands; any other is written anew.
  const bool keepSaved = reading.savedKnown && !reading.sawInfo && hippoAreaTypes;
  if (!AreaFile().Open(tablePath, keepSaved ? "r+b" : "w+b")) return model::kOpenCannotCreate;
  if (!keepSaved) {
    const std::vector<uint8_t> bytes = RecordBytes(table);
    if (!AreaFile().Write(facts.packetInfo, model::kPacketInfoSize) || !AreaFile().Write(bytes.data(), bytes.size()) ||
        !AreaFile().Flush())
      return model::kOpenWriteFailed;
  }
  facts.areaCount = uint32_t(table.size());

  uint32_t first = 0;
  for (hippo::NamedArea& area : reading.areas) {
    area.first = first;
    first += area.messages;
  }
  if (!reading.grouped)
    if (int result = SortHeaders(reading); result != model::kOpenOk) return result;
  return WriteAreaIndex(reading, numbers);
}

int HippoPacket::SortHeaders(Reading& reading) {
  // Each header goes to its area's next place in a new file, in one pass over the old one.
  const std::string path = prefix_ + "idx";
  const std::string sorted = prefix_ + "id$";
  std::vector<uint32_t> next(reading.areas.size());
  for (size_t k = 0; k < next.size(); ++k) next[k] = reading.areas[k].first;
  std::vector<uint8_t> personal(personal_.size());  // follows its headers to their new places
  size_t from = 0;
  {
    platform::File out;
    if (!out.Open(sorted, "w+b") || !headerFile.Flush() || !headerFile.Seek(0)) return model::kOpenCannotCreate;
    std::vector<uint8_t> bytes(size_t(kHeaderWindowSize) * kHeaderSize);
    for (size_t got; (got = headerFile.Read(bytes.data(), bytes.size()) / kHeaderSize) > 0;) {
      for (size_t i = 0; i < got; ++i, ++from) {
        model::MessageHeader header;
        platform::RecordFromBytes(header, bytes.data() + i * kHeaderSize);
        const uint32_t k = uint32_t(header.area) - 1;
        if (k >= next.size()) continue;
        if (from < personal_.size() && next[k] < personal.size()) personal[next[k]] = personal_[from];
        const int64_t at = int64_t(next[k]++) * int64_t(kHeaderSize);
        if (!out.Seek(at) || !out.Write(bytes.data() + i * kHeaderSize, kHeaderSize)) return model::kOpenWriteFailed;
      }
    }
    if (!out.Flush()) return model::kOpenWriteFailed;
  }
  personal_ = std::move(personal);
  headerFile.Close();
  if (!platform::RenameFile(sorted, path) || !headerFile.Open(path, "r+b")) return model::kOpenCannotCreate;
  return model::kOpenOk;
}

int HippoPacket::WriteAreaIndex(Reading& reading, const std::vector<std::string>& numbers) {
  std::vector<uint8_t> bytes;
  bytes.reserve(reading.areas.size() * sizeof(model::AreaIndexRecord));
  for (size_t k = 0; k < reading.areas.size(); ++k) {
    const hippo::NamedArea& area = reading.areas[k];
    model::AreaIndexRecord record{};
    SetFieldText(record.areaNumber, numbers[k]);
    record.messageCount = uint16_t(std::min<uint32_t>(area.messages, 0xFFFF));
    record.personalCount = uint16_t(std::min<uint32_t>(area.personal, 0xFFFF));
    record.firstMessageRef = area.first;
    uint8_t raw[sizeof record];
    platform::RecordToBytes(record, raw);
    bytes.insert(bytes.end(), raw, raw + sizeof raw);
  }
  if (!IndexFile().Write(bytes.data(), bytes.size()) || !IndexFile().Flush() || !headerFile.Flush())
    return model::kOpenWriteFailed;
  return model::kOpenOk;
}

}  // namespace formats
