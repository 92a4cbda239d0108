#include "packets/packetinfo.h"

#include <cstring>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"

namespace packets {

using platform::SameIgnoringCase;

namespace {

constexpr char kPacketsInfMagic[8] = {'C', 'o', 'r', 'P', 'I', 'n', 'f', 0x1A};

int64_t RecordOffset(uint32_t number) {
  return int64_t(kPacketsInfHeaderSize) + int64_t(number - 1) * int64_t(kPacketInfoRecordSize);
}

PacketsInfHeader OurHeader() {
  PacketsInfHeader header{};
  std::memcpy(header.magic, kPacketsInfMagic, sizeof header.magic);
  header.version = kPacketsInfVersion;
  header.headerSize = uint16_t(kPacketsInfHeaderSize);
  header.recordSize = uint16_t(kPacketInfoRecordSize);
  return header;
}

bool HasOurMagic(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= kPacketsInfHeaderSize && std::memcmp(bytes.data(), kPacketsInfMagic, 8) == 0;
}

// The whole file as this program's layout: the header, then each whole classic record converted.
std::vector<uint8_t> ConvertedClassicFile(const std::vector<uint8_t>& classic) {
  std::vector<uint8_t> out(kPacketsInfHeaderSize);
  platform::RecordToBytes(OurHeader(), out.data());
  for (size_t at = 0; at + kClassicPacketInfoSize <= classic.size(); at += kClassicPacketInfoSize) {
    ClassicPacketInfo record;
    platform::RecordFromBytes(record, classic.data() + at);
    uint8_t bytes[kPacketInfoRecordSize];
    platform::RecordToBytes(FromClassic(record), bytes);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
  }
  return out;
}

std::vector<uint8_t> ReadWhole(platform::File& file) {
  std::vector<uint8_t> bytes;
  int64_t size = file.Size();
  if (size <= 0 || !file.Seek(0)) return bytes;
  bytes.resize(size_t(size));
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

// Writes bytes as the new contents of path: into a file beside it first, then renamed over it, so that a
// stop on the way leaves the old file whole.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string fresh = path + ".new";
  {
    platform::File out(fresh, "wb");
    if (!out || !out.Write(bytes.data(), bytes.size()) || !out.Flush()) {
      platform::RemoveFile(fresh);
      return false;
    }
  }
  return platform::RenameFile(fresh, path);
}

}  // namespace

namespace {

// The same fields between the two layouts; a text longer than the target field is cut.
template <class To, class From>
To SameFields(const From& from) {
  To to{};
  platform::SetFieldText(to.fileName, platform::FieldText(from.fileName));
  to.packetSize = from.packetSize;
  platform::SetFieldText(to.description, platform::FieldText(from.description));
  to.packetType = from.packetType;
  to.totalMessages = from.totalMessages;
  to.personalMessages = from.personalMessages;
  to.percentRead = from.percentRead;
  to.keptUnpacked = from.keptUnpacked;
  to.packetSerial = from.packetSerial;
  to.packetTime = from.packetTime;
  to.archiverType = from.archiverType;
  platform::SetFieldText(to.replyBaseName, platform::FieldText(from.replyBaseName));
  return to;
}

}  // namespace

PacketInfo FromClassic(const ClassicPacketInfo& classic) { return SameFields<PacketInfo>(classic); }
ClassicPacketInfo ToClassic(const PacketInfo& record) { return SameFields<ClassicPacketInfo>(record); }

std::string PacketsInfPath() { return std::string(config::Cfg().dataDir) + "packets.inf"; }

std::string ReplyExtensionOf(uint8_t packetType) {
  const model::PacketFormat* format = formats::FindFormat(packetType);
  const std::string extension = format ? format->replyExtension : "";
  return extension.empty() ? extension : extension.substr(1);
}

bool NamedByBoardId(uint8_t packetType) {
  const model::PacketFormat* format = formats::FindFormat(packetType);
  return format && format->namedByBoardId;
}

bool ReplyPacketExists(const PacketInfo& record) {
  const std::string replyDir = config::Cfg().replyPacketDir;
  if (NamedByBoardId(record.packetType)) {
    std::string name = platform::FieldText(record.fileName);
    std::string id = name.size() > 4 ? name.substr(4, 2) : std::string();
    if (!id.empty() && !platform::IsPlainFileName(id)) return false;
    return platform::FileExists(replyDir + "return" + id + ".*");
  }
  std::string extension = ReplyExtensionOf(record.packetType);
  std::string base = platform::FieldText(record.replyBaseName);
  if (extension.empty() || !platform::IsPlainFileName(base)) return false;
  return platform::FileSize(replyDir + base + "." + extension) >= 0;  // the name, never a pattern
}

bool PacketsInf::Open() { return Open(PacketsInfPath()); }

bool PacketsInf::Open(const std::string& path) {
  file_.Close();
  std::vector<uint8_t> bytes;
  if (file_.Open(path, "r+b")) {
    bytes = ReadWhole(file_);
  } else if (!file_.Open(path, "w+b")) {
    return false;
  }
  if (HasOurMagic(bytes)) {
    PacketsInfHeader header;
    platform::RecordFromBytes(header, bytes.data());
    if (header.version == kPacketsInfVersion && header.headerSize == kPacketsInfHeaderSize &&
        header.recordSize == kPacketInfoRecordSize)
      return true;
    file_.Close();  // written by a later version: not ours to change
    return false;
  }
  if (bytes.empty()) {
    uint8_t header[kPacketsInfHeaderSize];
    platform::RecordToBytes(OurHeader(), header);
    if (file_.Seek(0) && file_.Write(header, sizeof header) && file_.Flush()) return true;
    file_.Close();
    return false;
  }
  file_.Close();
  const std::string resolved = platform::ResolvePath(path);
  return ReplaceFile(resolved, ConvertedClassicFile(bytes)) && file_.Open(resolved, "r+b");
}

uint32_t PacketsInf::Count() const {
  int64_t size = file_.Size() - int64_t(kPacketsInfHeaderSize);
  return size > 0 ? uint32_t(size / int64_t(kPacketInfoRecordSize)) : 0;
}

bool PacketsInf::Read(uint32_t number, PacketInfo& record) {
  if (number == 0 || number > Count()) return false;
  uint8_t bytes[kPacketInfoRecordSize];
  if (!file_.Seek(RecordOffset(number)) || !file_.ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(record, bytes);
  return true;
}

bool PacketsInf::Write(uint32_t number, const PacketInfo& record) {
  uint32_t count = Count();
  if (number == 0) number = count + 1;
  if (number > count + 1 || !file_) return false;
  uint8_t bytes[kPacketInfoRecordSize];
  platform::RecordToBytes(record, bytes);
  // An append lands over the bytes of a truncated last record, if there is one.
  return file_.Seek(RecordOffset(number)) && file_.Write(bytes, sizeof bytes) && file_.Flush();
}

bool PacketsInf::Remove(uint32_t number) {
  if (number == 0 || number > Count()) return false;
  int64_t size = file_.Size();
  int64_t offset = RecordOffset(number);
  if (offset + int64_t(kPacketInfoRecordSize) < size &&
      !platform::DeleteFileBytes(file_, offset, kPacketInfoRecordSize, size))
    return false;
  return file_.Truncate(size - int64_t(kPacketInfoRecordSize));
}

uint32_t PacketsInf::Find(std::string_view name, bool ignoreCase, PacketInfo* record) {
  PacketInfo candidate{};
  for (uint32_t number = 1; Read(number, candidate); ++number) {
    std::string recordName = platform::FieldText(candidate.fileName);
    if (recordName.empty()) continue;
    if (ignoreCase ? SameIgnoringCase(recordName, name) : recordName == name) {
      if (record) *record = candidate;
      return number;
    }
  }
  return 0;
}

void ReconcilePacketsInf(PacketsInf& inf, std::vector<PacketListEntry>& entries) {
  PacketInfo record{};
  for (uint32_t number = 1; inf.Read(number, record); ++number) {
    std::string recordName = platform::FieldText(record.fileName);
    PacketListEntry* match = nullptr;
    if (!recordName.empty())
      for (PacketListEntry& entry : entries)
        if (SameIgnoringCase(entry.FullName(), recordName)) {
          match = &entry;
          break;
        }
    if (match && match->fileSize == int64_t(PacketSizeOf(record))) {
      bool hadRecord = match->infoRecord != 0;
      match->infoRecord = number;
      if (record.keptUnpacked && !hadRecord) {
        record.keptUnpacked = 0;
        inf.Write(number, record);
      }
      match->replyExists = ReplyPacketExists(record);
    } else {
      // The packet is gone or changed since it was last open: what the record says no longer holds.
      record.fileName[0] = 0;
      inf.Write(number, record);
    }
  }
  CompactPacketsInf(inf, entries);
}

void CompactPacketsInf(PacketsInf& inf, std::vector<PacketListEntry>& entries) {
  PacketInfo record{};
  for (uint32_t number = 1; inf.Read(number, record);) {
    if (record.fileName[0] != 0) {
      ++number;
      continue;
    }
    if (!inf.Remove(number)) return;
    for (PacketListEntry& entry : entries)
      if (entry.infoRecord > number) --entry.infoRecord;
  }
}

bool StorePacketInfo(const PacketInfo& record) {
  PacketsInf inf;
  if (!inf.Open()) return false;
  uint32_t number = inf.Find(platform::FieldText(record.fileName), false);
  return inf.Write(number, record);
}

}  // namespace packets
