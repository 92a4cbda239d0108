// Reading a JAM base: its files opened on first use, live messages by their .jdx positions, headers and
// the subfields the reader shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "config/language.h"
#include "formats/jam/jambase.h"
#include "platform/clock.h"

namespace formats {

using platform::FieldText;

namespace {

uint32_t AreaNumberOf(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  return (end && *end == 0 && n <= 0xFFFFFFFFul) ? uint32_t(n) : 0;
}

}  // namespace

uint32_t JamBase::FindAreaIndex(const char* areaNumber) {
  const uint32_t n = AreaNumberOf(areaNumber);
  return n <= areas_.size() ? n : 0;
}

uint32_t JamBase::GetMessageCount(const char* areaNumber) {
  const uint32_t n = FindAreaIndex(areaNumber);
  return n ? areas_[n - 1].count : 0;
}

uint32_t JamBase::GetPersonalCount(const char*) { return 0; }

uint32_t JamBase::GetUnreadCount(const char* areaNumber) {
  const uint32_t n = FindAreaIndex(areaNumber);
  return n ? areas_[n - 1].unread : 0;
}

bool JamBase::SelectArea(const char* areaNumber) {
  const uint32_t n = FindAreaIndex(areaNumber);
  if (n != 0 && n == current_) return true;
  // What was read in the area left stays read, whoever selects another area before the area list
  // flushes.
  FlushMessageFlags();
  selected_ = 0;
  flagged_ = -1;
  CloseAreaFiles();
  if (n == 0) return false;
  current_ = n;
  selection.currentIndex = n;
  selection.firstMessage = 0;
  return true;
}

void JamBase::CloseAreaFiles() {
  jhr_.Close();
  jdx_.Close();
  jlr_.Close();
  MessageFile().Close();
  filesTried_ = filesOpen_ = false;
  held_ = selected_ = 0;
  windowLength_ = 0;
  indexCount_ = 0;
  scan_ = {};
  lastRead_ = {};
}

bool JamBase::EnsureAreaFiles() {
  if (filesTried_) return filesOpen_;
  filesTried_ = true;
  if (current_ == 0 || current_ > areas_.size()) return false;
  Area& area = areas_[current_ - 1];
  // The headers and the index make a base; a base may lack its texts (damaged) or its last-read file
  // (nobody has read it yet).
  if (!jhr_.Open(area.path + ".jhr", "rb")) return false;
  if (!jdx_.Open(area.path + ".jdx", "rb")) {
    jhr_.Close();
    return false;
  }
  if (!jlr_.Open(area.path + ".jlr", "r+b")) jlr_.Open(area.path + ".jlr", "rb");
  MessageFile().Open(area.path + ".jdt", "rb");
  jhrSize_ = std::max<int64_t>(jhr_.Size(), 0);
  jdtSize_ = MessageFile() ? std::max<int64_t>(MessageFile().Size(), 0) : 0;
  baseHeader_ = ReadBaseHeader(jhr_);
  scan_ = ScanIndex(jdx_, jhrSize_);
  lastRead_ = ReadLastRead(jlr_, userCrc_);
  CountArea(area, scan_, baseHeader_, lastRead_.value);
  filesOpen_ = true;
  return true;
}

uint32_t JamBase::IndexPosition(uint32_t n) const {
  if (n == 0) return 0;
  uint32_t position = n;
  for (uint32_t skipped : scan_.skipped) {
    if (skipped > position) break;
    ++position;
  }
  return position <= scan_.records ? position : 0;
}

uint32_t JamBase::LastReadPosition() const {
  const uint32_t number = lastRead_.value.lastReadMsg, base = baseHeader_.baseMsgNum;
  if (number == 0 || number < base) return 0;
  return std::min(number - base + 1, scan_.records);
}

bool JamBase::ReadHeader(uint32_t n) {
  if (n != 0 && n == held_) return true;
  held_ = 0;
  if (!EnsureAreaFiles()) return false;
  const uint32_t position = IndexPosition(n);
  if (position == 0) return false;
  uint8_t index[sizeof(jam::IndexRecord)], header[sizeof(jam::MessageHeader)];
  if (!ReadIndexRecord(position, index)) return false;
  platform::RecordFromBytes(heldIndex_, index);
  const uint32_t offset = heldIndex_.hdrOffset;
  if (offset == jam::kRemoved || int64_t(offset) + int64_t(sizeof header) > jhrSize_) return false;
  if (!ReadHeaderBytes(offset, header, sizeof header)) return false;
  platform::RecordFromBytes(heldHeader_, header);
  if (std::memcmp(heldHeader_.signature, jam::kSignature, 4) != 0 || heldHeader_.revision != 1) return false;
  heldOffset_ = offset;
  held_ = n;
  return true;
}

void JamBase::ReadSubfields(std::initializer_list<Wanted> wanted) {
  for (const Wanted& w : wanted) w.text[0] = 0;
  const int64_t end = std::min<int64_t>(int64_t(heldOffset_) + int64_t(sizeof(jam::MessageHeader)) +
                                            int64_t(heldHeader_.subfieldLen),
                                        jhrSize_);
  int64_t at = int64_t(heldOffset_) + int64_t(sizeof(jam::MessageHeader));
  uint8_t head[sizeof(jam::SubfieldHeader)];
  while (at + int64_t(sizeof head) <= end) {
    if (!ReadHeaderBytes(at, head, sizeof head)) return;
    jam::SubfieldHeader field;
    platform::RecordFromBytes(field, head);
    at += int64_t(sizeof head);
    const int64_t length = std::min<int64_t>(field.datLen, end - at);
    for (const Wanted& w : wanted) {
      if (w.id != field.loId || field.hiId != 0) continue;
      // Data holds no terminator; a NUL inside it ends the text, as in any field of the header.
      const size_t take = size_t(std::min<int64_t>(length, int64_t(w.limit)));
      w.text[ReadHeaderBytes(at, w.text, take) ? take : 0] = 0;
      break;
    }
    at += int64_t(field.datLen);
  }
}

bool JamBase::ReadHeaderBytes(int64_t at, void* out, size_t length) {
  if (at < 0 || at + int64_t(length) > jhrSize_) return false;
  if (length > kHeaderWindow) return jhr_.Seek(at) && jhr_.ReadExact(out, length);
  // Headers and their subfields are read through one window of the .jhr, so a walk of them costs one
  // read of the file for many headers.
  if (at < windowStart_ || at + int64_t(length) > windowStart_ + int64_t(windowLength_)) {
    const bool backwards = windowLength_ > 0 && at < windowStart_;
    windowLength_ = 0;
    if (window_.size() != kHeaderWindow) window_.resize(kHeaderWindow);
    // A walk backwards finds the headers before this one in the window too.
    const int64_t start = backwards ? std::max<int64_t>(0, at + int64_t(length) - int64_t(kHeaderWindow)) : at;
    if (!jhr_.Seek(start)) return false;
    windowLength_ = jhr_.Read(window_.data(), window_.size());
    windowStart_ = start;
    if (at + int64_t(length) > windowStart_ + int64_t(windowLength_)) return false;
  }
  std::memcpy(out, window_.data() + (at - windowStart_), length);
  return true;
}

bool JamBase::ReadIndexRecord(uint32_t position, uint8_t (&record)[sizeof(jam::IndexRecord)]) {
  constexpr size_t kRecord = sizeof(jam::IndexRecord);
  if (position == 0) return false;
  if (position < indexFirst_ || position - indexFirst_ >= indexCount_) {
    const bool backwards = indexCount_ > 0 && position < indexFirst_;
    indexCount_ = 0;
    if (indexWindow_.size() != kIndexWindowRecords * kRecord) indexWindow_.resize(kIndexWindowRecords * kRecord);
    const uint32_t first = backwards && position > kIndexWindowRecords ? position - kIndexWindowRecords + 1
                           : backwards                               ? 1
                                                                     : position;
    if (!jdx_.Seek(int64_t(first - 1) * int64_t(kRecord))) return false;
    indexCount_ = uint32_t(jdx_.Read(indexWindow_.data(), indexWindow_.size()) / kRecord);
    indexFirst_ = first;
    if (position - indexFirst_ >= indexCount_) return false;
  }
  std::memcpy(record, indexWindow_.data() + size_t(position - indexFirst_) * kRecord, kRecord);
  return true;
}

bool JamBase::SelectMessage(uint32_t n) {
  model::MessageHeader& h = model::CurrentHeader();
  if (n != 0 && n == selected_) return true;
  selected_ = 0;
  h = model::MessageHeader{};
  std::memset(message.replyId, 0, sizeof message.replyId);
  if (!ReadHeader(n)) return false;
  h.number = heldHeader_.messageNumber;
  // A text that runs past the end of the .jdt is read as far as the file goes.
  const uint32_t offset = heldHeader_.offset;
  uint32_t length = heldHeader_.txtLen;
  if (int64_t(offset) >= jdtSize_)
    length = 0;
  else
    length = uint32_t(std::min<int64_t>(length, jdtSize_ - int64_t(offset)));
  h.textOffset = offset;
  h.textLength = length;
  selection.textOffset = offset;
  selection.textLength = length;
  const std::tm tm = platform::BreakDown(heldHeader_.dateWritten);
  std::snprintf(h.dateText, sizeof h.dateText, "%02d %s %02d %02d:%02d:%02d", tm.tm_mday,
                config::GetMonthName(tm.tm_mon), tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  ReadSubfields({{jam::kSenderName, h.from, 99},
                 {jam::kReceiverName, h.to, 99},
                 {jam::kSubject, h.subject, 99},
                 {jam::kMsgId, message.replyId, 79}});
  TidySubject(h);
  selected_ = n;
  return true;
}

uint32_t JamBase::GetMessageNumber(uint32_t n) { return ReadHeader(n) ? uint32_t(heldHeader_.messageNumber) : 0; }

const char* JamBase::GetMessageFrom(uint32_t n) {
  field_[0] = 0;
  if (ReadHeader(n)) ReadSubfields({{jam::kSenderName, field_, 99}});
  return field_;
}

const char* JamBase::GetMessageTo(uint32_t n) {
  field_[0] = 0;
  if (ReadHeader(n)) ReadSubfields({{jam::kReceiverName, field_, 99}});
  return field_;
}

const char* JamBase::GetMessageSubject(uint32_t n) {
  field_[0] = 0;
  if (ReadHeader(n)) ReadSubfields({{jam::kSubject, field_, 99}});
  model::StripReplyPrefix(field_);
  return field_;
}

bool JamBase::AddressedToMe() {
  // Not every writer fills the index CRC as the JAM CRC of the lower-cased name: the name decides too.
  if (heldIndex_.userCrc == userCrc_) return true;
  char to[100];
  ReadSubfields({{jam::kReceiverName, to, 99}});
  return model::IsUserOrAlias(to, user_, alias_);
}

}  // namespace formats
