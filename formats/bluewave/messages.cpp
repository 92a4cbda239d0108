// Messages of a Blue Wave packet: the .FTI records through a 64-record window, the header of the
// selected message, and changes to the records and texts made by the purge of deleted messages.
#include <algorithm>
#include <cstring>
#include <vector>

#include "config/preferences.h"
#include "formats/bluewave/bluewavepacket.h"
#include "model/removebytes.h"
#include "platform/filewindow.h"

namespace formats {

using namespace bluewave;

namespace {

// A host may fill a text field to its last byte; the window keeps every field terminated.
void TerminateFields(FtiRecord& record) {
  record.from[sizeof record.from - 1] = 0;
  record.to[sizeof record.to - 1] = 0;
  record.subject[sizeof record.subject - 1] = 0;
  record.date[sizeof record.date - 1] = 0;
}

// Blue Wave subjects lose "RE:" only as an upper-case R, an E of either case and a colon, and one blank
// after it.
void StripBlueWaveRe(char* subject) {
  if (subject[0] != 'R' || (subject[1] != 'E' && subject[1] != 'e') || subject[2] != ':') return;
  size_t skip = subject[3] == ' ' ? 4 : 3;
  std::memmove(subject, subject + skip, std::strlen(subject + skip) + 1);
}

}  // namespace

void BlueWavePacket::ForgetRecordWindow() {
  recordCacheFirst = 65535;
  recordCacheLast = 0;
}

int64_t BlueWavePacket::RecordOffset(uint32_t n) const {
  return (int64_t(selection.firstMessage) + n - 1) * messageRecordLength_;
}

uint32_t BlueWavePacket::ReadRecords(uint32_t start, uint32_t count) {
  if (start == 0 || count == 0 || count > recordCache.size() || !recordFile) return 0;
  if (!recordFile.Seek(RecordOffset(start))) return 0;
  size_t got = recordFile.Read(recordBytes_.data(), size_t(count) * messageRecordLength_);
  uint32_t records = uint32_t(got / messageRecordLength_);
  for (uint32_t i = 0; i < records; ++i) {
    platform::RecordFromBytes(recordCache[i], recordBytes_.data() + size_t(i) * messageRecordLength_);
    TerminateFields(recordCache[i]);
  }
  return records;
}

const FtiRecord* BlueWavePacket::FetchRecord(uint32_t n) {
  if (n == 0) return nullptr;
  if (n < recordCacheFirst || n > recordCacheLast) {
    // Reading on past either end of the window moves it on by a whole window, so that walking an area
    // reads each record once; a jump elsewhere centres it.
    uint32_t start = n < 32 ? 1 : n - 32;
    if (n == recordCacheLast + 1) start = n;
    else if (recordCacheFirst != 65535 && n + 1 == recordCacheFirst) start = n < kRecordWindowSize ? 1 : n - kRecordWindowSize + 1;
    uint32_t read = ReadRecords(start, kRecordWindowSize);
    if (read == 0) {
      recordCacheFirst = 65535;
      recordCacheLast = 0;
      return nullptr;
    }
    recordCacheFirst = start;
    recordCacheLast = start + read - 1;
    if (n > recordCacheLast) return nullptr;
  }
  return &recordCache[n - recordCacheFirst];
}

FtiRecord* BlueWavePacket::ReadSingleRecord(uint32_t n) {
  if (n != 0 && ReadRecords(n, 1) == 1) {
    recordCacheFirst = recordCacheLast = n;
    return &recordCache[0];
  }
  recordCacheFirst = 65535;
  recordCacheLast = 0;
  return nullptr;
}

void BlueWavePacket::ClipText(uint32_t& offset, uint32_t& length) const {
  // The .FTI fields are signed; a negative offset or length is as good as none.
  if (int32_t(offset) < 0 || int32_t(length) < 0 || int64_t(offset) >= datSize_) {
    length = 0;
    return;
  }
  length = uint32_t(std::min<int64_t>(length, datSize_ - offset));
}

bool BlueWavePacket::SelectArea(const char* areaNumber) {
  if (!MailPacket::SelectArea(areaNumber)) return false;
  // The records lie messageRecordLength_ apart, which the model's division by 186 does not know of.
  if (const model::AreaIndexRecord* index = GetIndexRecord(selection.currentIndex))
    selection.firstMessage = uint32_t(index->firstMessageRef) / messageRecordLength_;
  return true;
}

uint32_t BlueWavePacket::GetMessageCount(const char* areaNumber) {
  const model::AreaIndexRecord* index = GetIndexRecord(FindAreaIndex(areaNumber));
  if (!index) return 0;
  // An index may claim more messages than the .FTI holds: walking those (the flags file is made that
  // way at opening) would take minutes and find nothing. The size at opening keeps the count of every
  // area right while a purge shortens the file area by area.
  const int64_t first = uint32_t(index->firstMessageRef) / messageRecordLength_;
  return uint32_t(std::clamp<int64_t>(ftiRecords_ - first, 0, index->messageCount));
}

void BlueWavePacket::FillHeader(const FtiRecord* record, uint16_t area, model::MessageHeader& header) const {
  header = model::MessageHeader{};
  header.area = area;
  if (!record) return;
  header.number = record->number;
  platform::SetFieldText(header.from, record->from);
  platform::SetFieldText(header.to, record->to);
  platform::SetFieldText(header.subject, record->subject);
  platform::SetFieldText(header.dateText, record->date);
  header.replyTo = record->replyTo;
  header.nextReply = record->replyAt;
  uint32_t offset = record->textOffset, length = record->textLength;
  ClipText(offset, length);
  header.textOffset = offset;
  header.textLength = length;
  header.messageFlags = (record->attributes & kAttrPrivate) ? model::kMessagePrivate : 0;
  header.origZone = record->origZone;
  header.origNet = record->origNet;
  header.origNode = record->origNode;
}

bool BlueWavePacket::SelectMessage(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  auto& table = model::HeaderTable();
  if (table.Holds(n)) {
    table.Get(n, header);
    uint32_t offset = header.textOffset, length = header.textLength;
    ClipText(offset, length);
    header.textLength = length;
  } else {
    FillHeader(FetchRecord(n), header.area, header);
  }
  selection.textOffset = header.textOffset;
  selection.textLength = header.textLength;
  return MailPacket::SelectMessage(n);
}

void BlueWavePacket::FillHeaderTable(model::HeaderTableState& table) {
  // The area's records lie one after another: read in large pieces, each record once.
  const uint32_t count = table.size();
  const uint16_t area = model::CurrentHeader().area;
  constexpr uint32_t kPiece = 512;
  std::vector<uint8_t> bytes(size_t(kPiece) * messageRecordLength_);
  model::MessageHeader header;
  for (uint32_t start = 1; start <= count; start += kPiece) {
    const uint32_t want = std::min(kPiece, count - start + 1);
    uint32_t got = 0;
    if (recordFile && recordFile.Seek(RecordOffset(start)))
      got = uint32_t(recordFile.Read(bytes.data(), size_t(want) * messageRecordLength_) / messageRecordLength_);
    for (uint32_t i = 0; i < want; ++i) {
      FtiRecord record;
      if (i < got) {
        platform::RecordFromBytes(record, bytes.data() + size_t(i) * messageRecordLength_);
        TerminateFields(record);
      }
      FillHeader(i < got ? &record : nullptr, area, header);
      TidySubject(header);
      table.Set(start + i, header);
    }
  }
}

uint32_t BlueWavePacket::GetMessageNumber(uint32_t n) {
  auto& table = model::HeaderTable();
  if (table.Holds(n)) {
    table.Get(n, model::CurrentHeader());
    return model::CurrentHeader().number;
  }
  const FtiRecord* record = ReadSingleRecord(n);
  return record ? uint32_t(record->number) : 0;
}

const char* BlueWavePacket::GetMessageFrom(uint32_t n) {
  auto& table = model::HeaderTable();
  if (table.Holds(n)) {
    table.Get(n, model::CurrentHeader());
    return model::CurrentHeader().from;
  }
  FtiRecord* record = ReadSingleRecord(n);
  if (!record) return "";
  model::CurrentHeader().number = record->number;
  return record->from;
}

bool BlueWavePacket::AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) {
  // The flags file is made by walking every record once: the addressee is read in place, through a
  // mapped window of the .FTI, as the record window would give it (only a whole record counts).
  if (n == 0) return false;
  const int64_t offset = RecordOffset(n);
  const int64_t granule = int64_t(platform::FileWindow::kGranule);
  const int64_t start = offset / granule * granule;
  if (start != scanStart_) {
    scanStart_ = start;
    scanBytes_ = scanWindow_.View(recordFile, start, size_t(granule) + messageRecordLength_, scanGot_);
  }
  if (!scanBytes_ || offset - start + int64_t(messageRecordLength_) > int64_t(scanGot_)) return false;
  const char* to = reinterpret_cast<const char*>(scanBytes_ + (offset - start) + offsetof(FtiRecord, to));
  return model::IsUserOrAlias(std::string_view(to, strnlen(to, sizeof FtiRecord::to - 1)), user, alias);
}

const char* BlueWavePacket::GetMessageTo(uint32_t n) {
  auto& table = model::HeaderTable();
  if (table.Holds(n)) {
    table.Get(n, model::CurrentHeader());
    return model::CurrentHeader().to;
  }
  FtiRecord* record = ReadSingleRecord(n);
  if (!record) return "";
  model::CurrentHeader().number = record->number;
  return record->to;
}

const char* BlueWavePacket::GetMessageSubject(uint32_t n) {
  auto& table = model::HeaderTable();
  if (table.Holds(n)) {
    table.Get(n, model::CurrentHeader());
    return model::CurrentHeader().subject;
  }
  FtiRecord* record = ReadSingleRecord(n);
  if (!record) return "";
  model::CurrentHeader().number = record->number;
  if (config::ReadPreference(config::kPrefStripRe)) StripBlueWaveRe(record->subject);
  return record->subject;
}

void BlueWavePacket::StoreTextPointer(uint32_t n) {
  const FtiRecord* found = FetchRecord(n);
  if (!found) return;
  FtiRecord& record = recordCache[n - recordCacheFirst];
  record.textOffset = uint32_t(model::CurrentHeader().textOffset);
  // Only the offset goes back: the window's copy has its fields terminated and may have lost a "RE:".
  if (recordFile.Seek(RecordOffset(n) + offsetof(FtiRecord, textOffset))) {
    recordFile.Write(record.textOffset.b, sizeof record.textOffset.b);
    recordFile.Flush();
  }
}

void BlueWavePacket::RemoveMessage(uint32_t n) {
  if (!MessageFile() || !recordFile || n == 0) return;
  uint32_t offset = selection.textOffset, length = selection.textLength;
  ClipText(offset, length);
  if (length > 0) model::RemoveFileRange(MessageFile(), offset, length);
  datSize_ = MessageFile().Size();
  const int64_t record = RecordOffset(n), ftiSize = recordFile.Size();
  if (record < ftiSize)
    model::RemoveFileRange(recordFile, record, std::min<int64_t>(messageRecordLength_, ftiSize - record));
  recordCacheFirst = 65535;
  recordCacheLast = 0;
}

}  // namespace formats
