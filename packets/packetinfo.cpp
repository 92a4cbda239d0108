#include "packets/packetinfo.h"

#include "config/configrecord.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"

namespace packets {

using platform::SameIgnoringCase;

namespace {

int64_t RecordOffset(uint32_t number) { return int64_t(number - 1) * int64_t(kPacketInfoRecordSize); }

}  // namespace

PacketInfo& CurrentPacketInfo() {
  static PacketInfo record{};
  return record;
}

std::string PacketsInfPath() { return std::string(config::Cfg().dataDir) + "packets.inf"; }

std::string ReplyExtensionOf(uint8_t packetType) {
  switch (packetType) {
    case 1: return "new";
    case 2: return "hra";
    case 4:
    case 5: return "rep";
    default: return {};
  }
}

bool ReplyPacketExists(const PacketInfo& record) {
  const std::string replyDir = config::Cfg().replyPacketDir;
  if (record.packetType == 3) {
    std::string name = platform::FieldText(record.fileName);
    std::string id = name.size() > 4 ? name.substr(4, 2) : std::string();
    if (!id.empty() && !platform::IsPlainFileName(id)) return false;
    return platform::FileExists(replyDir + "return" + id + ".*");
  }
  std::string extension = ReplyExtensionOf(record.packetType);
  std::string base = platform::FieldText(record.replyBaseName);
  if (extension.empty() || !platform::IsPlainFileName(base)) return false;
  return platform::FileExists(replyDir + base + "." + extension);
}

bool PacketsInf::Open() { return Open(PacketsInfPath()); }

bool PacketsInf::Open(const std::string& path) {
  if (file_.Open(path, "r+b")) return true;
  return file_.Open(path, "w+b");
}

uint32_t PacketsInf::Count() const {
  int64_t size = file_.Size();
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
