// The area index, read through a window of 128 records: lookups by area number, the counts, and the
// changes the purge of deleted messages makes.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/mailpacket.h"
#include "model/removebytes.h"

namespace model {

using platform::FieldText;

namespace {

constexpr uint32_t kIndexWindow = 128;
constexpr size_t kIndexRecordSize = sizeof(AreaIndexRecord);

}  // namespace

const AreaIndexRecord* MailPacket::GetIndexRecord(uint32_t position) {
  if (position == 0 || position > index_.count) return nullptr;
  if (position < index_.first || position > index_.last) {
    // Centred on the wanted record, so stepping back and forth through the areas stays in the window.
    const uint32_t start = position > kIndexWindow / 2 ? position - kIndexWindow / 2 : 1;
    const uint32_t wanted = std::min(kIndexWindow, index_.count - start + 1);
    if (index_.cache.size() < kIndexWindow) index_.cache.resize(kIndexWindow);
    const size_t stride = index_.recordLength;
    std::vector<uint8_t> bytes(wanted * stride);
    if (!index_.file.Seek(int64_t(start - 1) * int64_t(stride))) return nullptr;
    const uint32_t read = uint32_t(index_.file.Read(bytes.data(), wanted * stride) / stride);
    if (read == 0) return nullptr;
    for (uint32_t i = 0; i < read; ++i) platform::RecordFromBytes(index_.cache[i], bytes.data() + i * stride);
    index_.first = start;
    index_.last = start + read - 1;
    if (position > index_.last) return nullptr;
  }
  return &index_.cache[position - index_.first];
}

uint32_t MailPacket::FindAreaIndex(const char* areaNumber) {
  if (!areaNumber) return 0;
  const std::string_view key(areaNumber);
  const bool rememberable = !key.empty() && key.size() < sizeof index_.lastKey;
  if (rememberable && key == FieldText(index_.lastKey) && index_.first < index_.last) return index_.lastPosition;

  uint32_t found = 0;
  for (uint32_t position = 1; position <= index_.count; ++position) {
    const AreaIndexRecord* record = GetIndexRecord(position);
    if (!record) break;
    if (FieldText(record->areaNumber) == key) {
      found = position;
      break;
    }
  }
  if (rememberable) {
    platform::SetFieldText(index_.lastKey, key);
    index_.lastPosition = found;
  } else {
    std::memset(index_.lastKey, 0, sizeof index_.lastKey);
    index_.lastPosition = 0;
  }
  return found;
}

uint32_t MailPacket::GetMessageCount(const char* areaNumber) {
  const AreaIndexRecord* record = GetIndexRecord(FindAreaIndex(areaNumber));
  return record ? uint32_t(record->messageCount) : 0;
}

uint32_t MailPacket::GetPersonalCount(const char* areaNumber) {
  const AreaIndexRecord* record = GetIndexRecord(FindAreaIndex(areaNumber));
  return record ? uint32_t(record->personalCount) : 0;
}

void MailPacket::RewriteIndexRecord(uint32_t position, const AreaIndexRecord& record) {
  if (position == 0 || position > index_.count) return;
  uint8_t bytes[kIndexRecordSize];
  platform::RecordToBytes(record, bytes);
  // Only the record's own 14 bytes: what a longer record holds after them stays.
  if (index_.file.Seek(int64_t(position - 1) * int64_t(index_.recordLength)) && index_.file.Write(bytes, sizeof bytes))
    index_.file.Flush();
  if (position >= index_.first && position <= index_.last) index_.cache[position - index_.first] = record;
}

void MailPacket::DeleteIndexRecord(uint32_t position) {
  if (position > 0)
    RemoveFileRange(index_.file, int64_t(position - 1) * int64_t(index_.recordLength), int64_t(index_.recordLength));
  index_.first = 1;
  index_.last = 0;
  selection.currentIndex = 0;
  std::memset(index_.lastKey, 0, sizeof index_.lastKey);
  index_.lastPosition = 0;
}

void MailPacket::CountIndexRecords() {
  const int64_t size = index_.file.Size();
  index_.recordLength = std::max<uint32_t>(index_.recordLength, sizeof(AreaIndexRecord));
  index_.count = size > 0 ? uint32_t(size / int64_t(index_.recordLength)) : 0;
}

void MailPacket::IndexRecordsRemoved(uint32_t count) { index_.count -= std::min(index_.count, count); }

}  // namespace model
