// Messages of a Hippo packet: the headers the opening wrote, read through a window of 64, and the raw
// text of the selected one.
#include <algorithm>
#include <vector>

#include "formats/hippo/hippopacket.h"

namespace formats {

namespace {

constexpr size_t kHeaderSize = sizeof(model::MessageHeader);

bool UsesTable(uint32_t n) { return model::HeaderTable().Holds(n); }

// A header written here keeps every field terminated; the window makes sure of it all the same.
void TerminateFields(model::MessageHeader& header) {
  header.from[sizeof header.from - 1] = 0;
  header.to[sizeof header.to - 1] = 0;
  header.subject[sizeof header.subject - 1] = 0;
  header.dateText[sizeof header.dateText - 1] = 0;
}

}  // namespace

const model::MessageHeader* HippoPacket::FetchHeader(uint32_t n) {
  const model::AreaIndexRecord* index = GetIndexRecord(selection.currentIndex);
  if (n == 0 || !index || n > index->messageCount || !headerFile || window_.empty()) return nullptr;
  const uint64_t g = uint64_t(selection.firstMessage) + n;  // 1-based place in the header file
  if (g > headerCount_) return nullptr;
  if (g < windowFirst_ || g > windowLast_) {
    // Walking on reads each header once; a jump elsewhere starts the window a little before.
    uint64_t start = g == uint64_t(windowLast_) + 1 ? g : (g > kHeaderWindowSize / 4 ? g - kHeaderWindowSize / 4 : 1);
    const uint64_t count = std::min<uint64_t>(kHeaderWindowSize, headerCount_ - start + 1);
    std::vector<uint8_t> bytes(size_t(count) * kHeaderSize);
    windowFirst_ = 1;
    windowLast_ = 0;
    if (!headerFile.Seek(int64_t(start - 1) * int64_t(kHeaderSize))) return nullptr;
    const size_t got = headerFile.Read(bytes.data(), bytes.size()) / kHeaderSize;
    if (got == 0) return nullptr;
    for (size_t i = 0; i < got; ++i) {
      platform::RecordFromBytes(window_[i], bytes.data() + i * kHeaderSize);
      TerminateFields(window_[i]);
    }
    windowFirst_ = uint32_t(start);
    windowLast_ = uint32_t(start + got - 1);
    if (g > windowLast_) return nullptr;
  }
  return &window_[g - windowFirst_];
}

bool HippoPacket::TakeHeader(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    model::HeaderTable().Get(n, header);
    return true;
  }
  const model::MessageHeader* found = FetchHeader(n);
  header = found ? *found : model::MessageHeader{};
  return found != nullptr;
}

bool HippoPacket::SelectMessage(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  TakeHeader(n);
  // The texts were written here, but a header table may come from another state of the file.
  if (int64_t(header.textOffset) >= datSize_)
    header.textLength = 0;
  else
    header.textLength = uint32_t(std::min<int64_t>(header.textLength, datSize_ - int64_t(header.textOffset)));
  selection.textOffset = header.textOffset;
  selection.textLength = header.textLength;
  return MailPacket::SelectMessage(n);
}

uint32_t HippoPacket::GetMessageNumber(uint32_t n) {
  if (UsesTable(n)) return model::HeaderTable().Number(n);
  const model::MessageHeader* found = FetchHeader(n);
  const uint32_t number = found ? uint32_t(found->number) : 0;
  model::CurrentHeader().number = number;
  return number;
}

const char* HippoPacket::GetMessageFrom(uint32_t n) {
  TakeHeader(n);
  return model::CurrentHeader().from;
}

const char* HippoPacket::GetMessageTo(uint32_t n) {
  TakeHeader(n);
  return model::CurrentHeader().to;
}

const char* HippoPacket::GetMessageSubject(uint32_t n) {
  TakeHeader(n);
  return MailPacket::GetMessageSubject(n);
}

bool HippoPacket::AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) {
  const uint64_t g = uint64_t(selection.firstMessage) + n;  // 1-based place in the header file
  if (personalKnown_ && user == passUser_ && alias == passAlias_ && n != 0 && g <= personal_.size()) {
    const model::AreaIndexRecord* index = GetIndexRecord(selection.currentIndex);
    return index && n <= index->messageCount && g <= headerCount_ && personal_[g - 1] != 0;
  }
  const model::MessageHeader* found = FetchHeader(n);
  return found && model::IsUserOrAlias(platform::FieldText(found->to), user, alias);
}

std::optional<std::string> HippoPacket::WriteAnsiFile() {
  const int64_t end = std::min<int64_t>(int64_t(selection.textOffset) + selection.textLength, datSize_);
  return WriteAnsiRange(selection.textOffset, end);
}

}  // namespace formats
