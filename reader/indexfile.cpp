#include "reader/indexfile.h"

namespace reader {

uint32_t IndexRecordCount() {
  const IndexFileState& index = IndexFile();
  if (!index.file) return 0;
  const int64_t size = index.file.Size();
  return size > 0 ? uint32_t(size / int64_t(sizeof(IndexRecord))) : 0;
}

std::optional<IndexRecord> ReadIndexRecord(uint32_t n) {
  IndexFileState& index = IndexFile();
  if (n == 0 || !index.file || !index.file.Seek(int64_t(n - 1) * int64_t(sizeof(IndexRecord)))) return std::nullopt;
  uint8_t bytes[sizeof(IndexRecord)];
  if (!index.file.ReadExact(bytes, sizeof bytes)) return std::nullopt;
  IndexRecord record;
  platform::RecordFromBytes(record, bytes);
  // The copied header's text fields end inside their fields whatever the file holds.
  record.header.from[sizeof record.header.from - 1] = 0;
  record.header.to[sizeof record.header.to - 1] = 0;
  record.header.subject[sizeof record.header.subject - 1] = 0;
  record.header.dateText[sizeof record.header.dateText - 1] = 0;
  return record;
}

}  // namespace reader
