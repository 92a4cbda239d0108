// Messages of a QWK packet: the current area's .NDX entries through a window, the header blocks they
// point at, and the header of the selected message. Every block is checked to lie inside MESSAGES.DAT
// before it is read.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/qwk/qwk.h"
#include "formats/qwk/qwkpacket.h"
#include "platform/filewindow.h"

namespace formats {

using qwk::kBlockSize;
using qwk::kNdxEntrySize;
using qwk::MessageBlock;
using qwk::NdxEntry;

namespace {

bool UsesTable(uint32_t n) { return model::HeaderTable().Holds(n); }

// TrimField's text put into a field of the header, without a string in between.
template <size_t M, size_t N>
void PutTrimmed(char (&target)[M], const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  platform::SetFieldText(target, std::string_view(field, n));
}

// "MM-DD-YY HH:MM", as the header has it.
void PutDateText(model::MessageHeader& header, const MessageBlock& block) {
  char text[sizeof block.date + 1 + sizeof block.time];
  std::memcpy(text, block.date, sizeof block.date);
  text[sizeof block.date] = ' ';
  std::memcpy(text + sizeof block.date + 1, block.time, sizeof block.time);
  platform::SetFieldText(header.dateText, std::string_view(text, sizeof text));
}

// The whole field HEADERS.DAT gives, else the header's cut copy (empty when no header was read).
template <size_t M, size_t N>
void PutWhole(char (&target)[M], const qwk::LongFields* whole, std::string qwk::LongFields::*field,
              const char (*cut)[N]) {
  if (whole && !(whole->*field).empty())
    platform::SetFieldText(target, whole->*field);
  else if (cut)
    PutTrimmed(target, *cut);
  else
    platform::SetFieldText(target, "");
}

bool StartsWord(uint8_t previous) {
  return previous == ' ' || previous == '\'' || previous == ',' || previous == '-' || previous == '.' ||
         previous == ':' || previous == ';' || previous == '_';
}

}  // namespace

std::string QwkDisplayName(std::string_view name) {
  std::string shown(name);
  if (std::any_of(shown.begin(), shown.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return shown;
  for (size_t i = 1; i < shown.size(); ++i) {
    if (StartsWord(uint8_t(shown[i - 1]))) continue;
    uint8_t& c = reinterpret_cast<uint8_t&>(shown[i]);
    if (c >= 'A' && c <= 'Z') c = uint8_t(c + 32);
    else if (c == 142) c = 132;  // Ä
    else if (c == 153) c = 148;  // Ö
    else if (c == 143) c = 134;  // Å
  }
  return shown;
}

bool QwkPacket::ReadBlock(uint32_t block, MessageBlock& header) {
  // Block 1 is the packet's notice, never a message.
  if (block < 2 || !MessageFile()) return false;
  const int64_t offset = int64_t(block - 1) * kBlockSize;
  if (offset + int64_t(kBlockSize) > messagesSize_) return false;
  uint8_t bytes[kBlockSize];
  if (!MessageFile().Seek(offset) || !MessageFile().ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(header, bytes);
  return true;
}

void QwkPacket::ReadLongHeaders() {
  longHeaders_.Clear();
  platform::File file;
  if (file.Open(dir_ + "headers.dat", "rb")) longHeaders_.Read(file);
}

const qwk::LongFields* QwkPacket::LongFieldsAt(uint32_t block) const {
  return block >= 1 ? longHeaders_.Find(uint64_t(block - 1) * kBlockSize) : nullptr;
}

void QwkPacket::ForgetIndexFile() {
  ndxFile.Close();
  ndxPosition = 0;
  ndxCount = 0;
  ndxFirst = 1;
  ndxLast = 0;
}

bool QwkPacket::LoadIndexFile() {
  if (selection.currentIndex == 0) return false;
  if (ndxPosition == selection.currentIndex) return bool(ndxFile);
  ForgetIndexFile();
  const model::AreaIndexRecord* record = GetIndexRecord(selection.currentIndex);
  if (!record) return false;
  const std::optional<uint32_t> conference = qwk::FieldNumber(platform::FieldText(record->areaNumber));
  // Tried once per area: a file that cannot be opened leaves the area's messages empty.
  ndxPosition = selection.currentIndex;
  if (!conference || !ndxFile.Open(dir_ + qwk::NdxFileName(*conference), "rb")) return false;
  ndxCount = uint32_t(std::min<int64_t>(ndxFile.Size() / kNdxEntrySize, record->messageCount));
  return true;
}

uint32_t QwkPacket::EntryBlock(uint32_t n) {
  if (!LoadIndexFile() || n == 0 || n > ndxCount) return 0;
  if (n < ndxFirst || n > ndxLast) {
    const uint32_t start = n > kEntryWindowSize / 4 ? n - kEntryWindowSize / 4 : 1;
    const uint32_t wanted = std::min(kEntryWindowSize, ndxCount - start + 1);
    uint8_t bytes[kEntryWindowSize * kNdxEntrySize];
    ndxFirst = 1;
    ndxLast = 0;
    if (!ndxFile.Seek(int64_t(start - 1) * kNdxEntrySize)) return 0;
    const uint32_t read = uint32_t(ndxFile.Read(bytes, wanted * kNdxEntrySize) / kNdxEntrySize);
    if (read == 0) return 0;
    if (ndxBlocks.size() < kEntryWindowSize) ndxBlocks.assign(kEntryWindowSize, 0);
    for (uint32_t i = 0; i < read; ++i) {
      NdxEntry entry;
      platform::RecordFromBytes(entry, bytes + i * kNdxEntrySize);
      ndxBlocks[i] = qwk::NdxBlockNumber(entry.block);
    }
    ndxFirst = start;
    ndxLast = start + read - 1;
    if (n > ndxLast) return 0;
  }
  return ndxBlocks[n - ndxFirst];
}

uint32_t QwkPacket::ReadMessageBlock(uint32_t n, MessageBlock& header) {
  const uint32_t block = EntryBlock(n);
  // An entry that points into a text finds no block count there: the message is shown empty.
  return ReadBlock(block, header) && qwk::BlockCount(header) ? block : 0;
}

void QwkPacket::FillHeader(const MessageBlock* block, uint32_t at, model::MessageHeader& header) const {
  // What QWK does not carry (the area, the sender's address) keeps this blank fill.
  uint8_t blanks[sizeof header];
  std::memset(blanks, ' ', sizeof blanks);
  platform::RecordFromBytes(header, blanks);
  header.number = 0;
  platform::SetFieldText(header.from, "");
  platform::SetFieldText(header.to, "");
  platform::SetFieldText(header.subject, "");
  platform::SetFieldText(header.dateText, "");
  header.replyTo = 0;
  header.nextReply = 0;
  header.textOffset = 0;
  header.textLength = 0;
  header.messageFlags = 0;
  if (!block) return;
  header.number = qwk::LeadingNumber(block->number);
  header.messageFlags = (block->status == '*' || block->status == '+') ? model::kMessagePrivate : 0;
  const qwk::LongFields* whole = LongFieldsAt(at);
  PutWhole(header.to, whole, &qwk::LongFields::to, &block->to);
  PutWhole(header.from, whole, &qwk::LongFields::sender, &block->from);
  PutWhole(header.subject, whole, &qwk::LongFields::subject, &block->subject);
  PutDateText(header, *block);
  header.replyTo = qwk::LeadingNumber(block->reference);
  // The text runs over the blocks the header counts, but never past the end of the file.
  const int64_t textStart = int64_t(at) * kBlockSize;
  const uint32_t count = qwk::BlockCount(*block).value_or(0);
  const int64_t claimed = count > 1 ? int64_t(count - 1) * kBlockSize : 0;
  const int64_t length = std::clamp<int64_t>(std::min(claimed, messagesSize_ - textStart), 0, UINT32_MAX);
  header.textOffset = uint32_t(textStart);
  header.textLength = uint32_t(length);
}

bool QwkPacket::SelectMessage(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    model::HeaderTable().Get(n, header);
    // A table entry made from another state of the file is kept inside it all the same.
    const int64_t end = std::min<int64_t>(int64_t(header.textOffset) + header.textLength, messagesSize_);
    header.textLength = uint32_t(std::max<int64_t>(end - int64_t(header.textOffset), 0));
  } else {
    MessageBlock block;
    const uint32_t at = ReadMessageBlock(n, block);
    FillHeader(at ? &block : nullptr, at, header);
  }
  selection.textOffset = header.textOffset;
  selection.textLength = header.textLength;
  return MailPacket::SelectMessage(n);
}

void QwkPacket::FillHeaderTable(model::HeaderTableState& table) {
  const uint32_t count = table.size();
  // The area's index entries at once; then the headers in the order of their blocks, window by window.
  std::vector<std::pair<uint32_t, uint32_t>> wanted;  // block, message
  if (LoadIndexFile() && ndxCount > 0 && ndxFile.Seek(0)) {
    std::vector<uint8_t> entries(size_t(std::min(count, ndxCount)) * kNdxEntrySize);
    const uint32_t got = uint32_t(ndxFile.Read(entries.data(), entries.size()) / kNdxEntrySize);
    wanted.reserve(got);
    for (uint32_t i = 0; i < got; ++i) {
      NdxEntry entry;
      platform::RecordFromBytes(entry, entries.data() + size_t(i) * kNdxEntrySize);
      const uint32_t block = qwk::NdxBlockNumber(entry.block);
      // Block 1 is the packet's notice, never a message.
      if (block >= 2 && int64_t(block) * kBlockSize <= messagesSize_) wanted.push_back({block, i + 1});
    }
  }
  if (!std::is_sorted(wanted.begin(), wanted.end())) std::sort(wanted.begin(), wanted.end());

  model::MessageHeader header;
  FillHeader(nullptr, 0, header);
  TidySubject(header);
  for (uint32_t n = 1; n <= count; ++n) table.Set(n, header);  // messages whose header cannot be read
  platform::FileWindow window;
  const int64_t windowBytes = int64_t(platform::FileWindow::kGranule);
  int64_t windowStart = -1;
  const uint8_t* bytes = nullptr;
  size_t got = 0;
  for (const auto& [block, n] : wanted) {
    const int64_t offset = int64_t(block - 1) * kBlockSize;
    const int64_t start = offset / windowBytes * windowBytes;
    if (start != windowStart) {
      windowStart = start;
      bytes = window.View(MessageFile(), start, size_t(windowBytes), got);
    }
    if (!bytes || offset - start + int64_t(kBlockSize) > int64_t(got)) continue;
    MessageBlock record;
    platform::RecordFromBytes(record, bytes + (offset - start));
    // An entry that points into a text finds no block count there: the message is shown empty.
    if (!qwk::BlockCount(record)) continue;
    FillHeader(&record, block, header);
    TidySubject(header);
    table.Set(n, header);
  }
}

uint32_t QwkPacket::GetMessageNumber(uint32_t n) {
  if (UsesTable(n)) return model::HeaderTable().Number(n);
  MessageBlock block;
  const uint32_t number = ReadMessageBlock(n, block) ? qwk::LeadingNumber(block.number) : 0;
  model::CurrentHeader().number = number;
  return number;
}

void QwkPacket::LoadNameField(uint32_t n, NameField field) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    model::HeaderTable().Get(n, header);
    return;
  }
  MessageBlock block;
  const uint32_t at = ReadMessageBlock(n, block);
  header.number = at ? qwk::LeadingNumber(block.number) : 0;
  const qwk::LongFields* whole = at ? LongFieldsAt(at) : nullptr;
  switch (field) {
    case NameField::kFrom: PutWhole(header.from, whole, &qwk::LongFields::sender, at ? &block.from : nullptr); break;
    case NameField::kTo: PutWhole(header.to, whole, &qwk::LongFields::to, at ? &block.to : nullptr); break;
    case NameField::kSubject:
      PutWhole(header.subject, whole, &qwk::LongFields::subject, at ? &block.subject : nullptr);
      break;
  }
}

const char* QwkPacket::GetMessageFrom(uint32_t n) {
  LoadNameField(n, NameField::kFrom);
  return model::CurrentHeader().from;
}

const char* QwkPacket::GetMessageTo(uint32_t n) {
  LoadNameField(n, NameField::kTo);
  return model::CurrentHeader().to;
}

const char* QwkPacket::GetMessageSubject(uint32_t n) {
  LoadNameField(n, NameField::kSubject);
  return MailPacket::GetMessageSubject(n);
}

}  // namespace formats
