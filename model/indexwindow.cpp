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
  if (position == 0 || position > indexCount) return nullptr;
  if (position < indexCacheFirst || position > indexCacheLast) {
    // Centred on the wanted record, so stepping back and forth through the areas stays in the window.
    const uint32_t start = position > kIndexWindow / 2 ? position - kIndexWindow / 2 : 1;
    const uint32_t wanted = std::min(kIndexWindow, indexCount - start + 1);
    if (indexCache.size() < kIndexWindow) indexCache.resize(kIndexWindow);
    const size_t stride = indexRecordLength;
    std::vector<uint8_t> bytes(wanted * stride);
    if (!indexFile.Seek(int64_t(start - 1) * int64_t(stride))) return nullptr;
    const uint32_t read = uint32_t(indexFile.Read(bytes.data(), wanted * stride) / stride);
    if (read == 0) return nullptr;
    for (uint32_t i = 0; i < read; ++i) platform::RecordFromBytes(indexCache[i], bytes.data() + i * stride);
    indexCacheFirst = start;
    indexCacheLast = start + read - 1;
    if (position > indexCacheLast) return nullptr;
  }
  return &indexCache[position - indexCacheFirst];
}

uint32_t MailPacket::FindAreaIndex(const char* areaNumber) {
  if (!areaNumber) return 0;
  const std::string_view key(areaNumber);
  const bool rememberable = !key.empty() && key.size() < sizeof lastAreaKey;
  if (rememberable && key == FieldText(lastAreaKey) && indexCacheFirst < indexCacheLast) return lastAreaIndex;

  uint32_t found = 0;
  for (uint32_t position = 1; position <= indexCount; ++position) {
    const AreaIndexRecord* record = GetIndexRecord(position);
    if (!record) break;
    if (FieldText(record->areaNumber) == key) {
      found = position;
      break;
    }
  }
  if (rememberable) {
    platform::SetFieldText(lastAreaKey, key);
    lastAreaIndex = found;
  } else {
    std::memset(lastAreaKey, 0, sizeof lastAreaKey);
    lastAreaIndex = 0;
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
  if (position == 0 || position > indexCount) return;
  uint8_t bytes[kIndexRecordSize];
  platform::RecordToBytes(record, bytes);
  // Only the record's own 14 bytes: what a longer record holds after them stays.
  if (indexFile.Seek(int64_t(position - 1) * int64_t(indexRecordLength)) && indexFile.Write(bytes, sizeof bytes))
    indexFile.Flush();
  if (position >= indexCacheFirst && position <= indexCacheLast) indexCache[position - indexCacheFirst] = record;
}

void MailPacket::DeleteIndexRecord(uint32_t position) {
  if (position > 0)
    RemoveFileRange(indexFile, int64_t(position - 1) * int64_t(indexRecordLength), int64_t(indexRecordLength));
  indexCacheFirst = 1;
  indexCacheLast = 0;
  selection.currentIndex = 0;
  std::memset(lastAreaKey, 0, sizeof lastAreaKey);
  lastAreaIndex = 0;
}

}  // namespace model
