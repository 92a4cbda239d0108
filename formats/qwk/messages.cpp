// Messages of a QWK packet: the current area's .NDX entries through a window, the header blocks they
// point at, and the header of the selected message. Every block is checked to lie inside MESSAGES.DAT
// before it is read.
#include <algorithm>
#include <cstring>

#include "formats/qwk/qwk.h"
#include "formats/qwk/qwkpacket.h"

namespace formats {

using qwk::kBlockSize;
using qwk::kNdxEntrySize;
using qwk::MessageBlock;
using qwk::NdxEntry;

namespace {

bool UsesTable(uint32_t n) {
  const model::HeaderTableState& table = model::HeaderTable();
  return table.valid && n >= 1 && n <= table.headers.size();
}

// "MM-DD-YY HH:MM", as the header has it.
std::string DateText(const MessageBlock& header) {
  return std::string(header.date, sizeof header.date) + ' ' + std::string(header.time, sizeof header.time);
}

// The whole field HEADERS.DAT gives, else the header's cut copy.
template <size_t N>
std::string WholeField(const qwk::LongFields* whole, std::string qwk::LongFields::*field, const char (&cut)[N]) {
  if (whole && !(whole->*field).empty()) return whole->*field;
  return qwk::TrimField(cut);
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

bool QwkPacket::SelectMessage(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    header = model::HeaderTable().headers[n - 1];
    // A table entry made from another state of the file is kept inside it all the same.
    const int64_t end = std::min<int64_t>(int64_t(header.textOffset) + header.textLength, messagesSize_);
    header.textLength = uint32_t(std::max<int64_t>(end - int64_t(header.textOffset), 0));
  } else {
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
    MessageBlock block;
    if (const uint32_t at = ReadMessageBlock(n, block)) {
      header.number = qwk::LeadingNumber(block.number);
      header.messageFlags = (block.status == '*' || block.status == '+') ? model::kMessagePrivate : 0;
      const qwk::LongFields* whole = LongFieldsAt(at);
      platform::SetFieldText(header.to, WholeField(whole, &qwk::LongFields::to, block.to));
      platform::SetFieldText(header.from, WholeField(whole, &qwk::LongFields::sender, block.from));
      platform::SetFieldText(header.subject, WholeField(whole, &qwk::LongFields::subject, block.subject));
      platform::SetFieldText(header.dateText, DateText(block));
      header.replyTo = qwk::LeadingNumber(block.reference);
      // The text runs over the blocks the header counts, but never past the end of the file.
      const int64_t textStart = int64_t(at) * kBlockSize;
      const uint32_t count = qwk::BlockCount(block).value_or(0);
      const int64_t claimed = count > 1 ? int64_t(count - 1) * kBlockSize : 0;
      const int64_t length = std::clamp<int64_t>(std::min(claimed, messagesSize_ - textStart), 0, UINT32_MAX);
      header.textOffset = uint32_t(textStart);
      header.textLength = uint32_t(length);
    }
  }
  selection.textOffset = header.textOffset;
  selection.textLength = header.textLength;
  return MailPacket::SelectMessage(n);
}

uint32_t QwkPacket::GetMessageNumber(uint32_t n) {
  if (UsesTable(n)) return model::HeaderTable().headers[n - 1].number;
  MessageBlock block;
  const uint32_t number = ReadMessageBlock(n, block) ? qwk::LeadingNumber(block.number) : 0;
  model::CurrentHeader().number = number;
  return number;
}

const char* QwkPacket::GetMessageFrom(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    header = model::HeaderTable().headers[n - 1];
    return header.from;
  }
  MessageBlock block;
  const uint32_t at = ReadMessageBlock(n, block);
  header.number = at ? qwk::LeadingNumber(block.number) : 0;
  platform::SetFieldText(header.from, at ? WholeField(LongFieldsAt(at), &qwk::LongFields::sender, block.from) : "");
  return header.from;
}

const char* QwkPacket::GetMessageTo(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    header = model::HeaderTable().headers[n - 1];
    return header.to;
  }
  MessageBlock block;
  const uint32_t at = ReadMessageBlock(n, block);
  header.number = at ? qwk::LeadingNumber(block.number) : 0;
  platform::SetFieldText(header.to, at ? WholeField(LongFieldsAt(at), &qwk::LongFields::to, block.to) : "");
  return header.to;
}

const char* QwkPacket::GetMessageSubject(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    header = model::HeaderTable().headers[n - 1];
  } else {
    MessageBlock block;
    const uint32_t at = ReadMessageBlock(n, block);
    header.number = at ? qwk::LeadingNumber(block.number) : 0;
    platform::SetFieldText(header.subject,
                           at ? WholeField(LongFieldsAt(at), &qwk::LongFields::subject, block.subject) : "");
  }
  return MailPacket::GetMessageSubject(n);
}

}  // namespace formats
