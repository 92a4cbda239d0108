#include "model/headertable.h"

#include <cstring>

#include "model/records.h"

namespace model {

namespace {

template <size_t N>
uint8_t TextLength(const char (&field)[N]) {
  return uint8_t(strnlen(field, N - 1));
}

template <size_t N>
void PutText(char (&field)[N], const char* text, size_t length) {
  std::memcpy(field, text, length);
  field[length] = 0;
}

}  // namespace

void HeaderTableState::Reset(uint32_t count, size_t textBytesPerEntry) {
  valid = false;
  entries_.clear();
  texts_.clear();
  entries_.assign(count, Entry{});
  texts_.reserve(size_t(count) * textBytesPerEntry);
}

void HeaderTableState::Set(uint32_t n, const MessageHeader& header) {
  Entry& e = entries_[n - 1];
  e.number = header.number;
  e.replyTo = header.replyTo;
  e.nextReply = header.nextReply;
  e.textOffset = header.textOffset;
  e.textLength = header.textLength;
  e.area = header.area;
  e.messageFlags = header.messageFlags;
  e.origZone = header.origZone;
  e.origNet = header.origNet;
  e.origNode = header.origNode;
  e.fromLength = TextLength(header.from);
  e.toLength = TextLength(header.to);
  e.subjectLength = TextLength(header.subject);
  e.dateLength = TextLength(header.dateText);
  e.texts = uint32_t(texts_.size());
  texts_.append(header.from, e.fromLength);
  texts_.append(header.to, e.toLength);
  texts_.append(header.subject, e.subjectLength);
  texts_.append(header.dateText, e.dateLength);
}

void HeaderTableState::Get(uint32_t n, MessageHeader& header) const {
  const Entry& e = entries_[n - 1];
  header = MessageHeader{};
  header.number = e.number;
  header.replyTo = e.replyTo;
  header.nextReply = e.nextReply;
  header.textOffset = e.textOffset;
  header.textLength = e.textLength;
  header.area = e.area;
  header.messageFlags = e.messageFlags;
  header.origZone = e.origZone;
  header.origNet = e.origNet;
  header.origNode = e.origNode;
  const char* text = texts_.data() + e.texts;
  PutText(header.from, text, e.fromLength);
  text += e.fromLength;
  PutText(header.to, text, e.toLength);
  text += e.toLength;
  PutText(header.subject, text, e.subjectLength);
  text += e.subjectLength;
  PutText(header.dateText, text, e.dateLength);
}

}  // namespace model
