// Messages of an OMEN packet: the converted headers of msgs.idx, read one at a time or a whole area in
// one sweep, and the raw text of the selected message for the ANSI viewer.
#include <algorithm>
#include <vector>

#include "config/configrecord.h"
#include "formats/omen/omenpacket.h"
#include "model/records.h"

namespace formats {

namespace {

constexpr uint32_t kSweepRecords = 256;

// The converted file holds terminated fields; a damaged one is kept inside its fields all the same.
void Terminate(model::MessageHeader& h) {
  h.from[sizeof h.from - 1] = 0;
  h.to[sizeof h.to - 1] = 0;
  h.subject[sizeof h.subject - 1] = 0;
  h.dateText[sizeof h.dateText - 1] = 0;
}

}  // namespace

bool OmenPacket::ReadHeader(uint32_t n) {
  model::MessageHeader& h = model::CurrentHeader();
  if (model::HeaderTable().Holds(n)) {
    model::HeaderTable().Get(n, h);
    return true;
  }
  h = model::MessageHeader{};
  const uint64_t position = uint64_t(selection.firstMessage) + n - 1;
  if (n == 0 || position >= headerCount_ || !headerFile_ ||
      !headerFile_.Seek(int64_t(position * sizeof(model::MessageHeader))) || !headerFile_.ReadExact(&h, sizeof h)) {
    h = model::MessageHeader{};
    return false;
  }
  Terminate(h);
  return true;
}

bool OmenPacket::SelectMessage(uint32_t n) {
  ReadHeader(n);
  const model::MessageHeader& h = model::CurrentHeader();
  // A range from a damaged file is kept inside msgs.dat.
  const int64_t end = std::min<int64_t>(int64_t(h.textOffset) + h.textLength, textSize_);
  selection.textOffset = h.textOffset;
  selection.textLength = uint32_t(std::max<int64_t>(end - int64_t(h.textOffset), 0));
  return MailPacket::SelectMessage(n);
}

uint32_t OmenPacket::GetMessageNumber(uint32_t n) {
  ReadHeader(n);
  return model::CurrentHeader().number;
}
const char* OmenPacket::GetMessageFrom(uint32_t n) {
  ReadHeader(n);
  return model::CurrentHeader().from;
}
const char* OmenPacket::GetMessageTo(uint32_t n) {
  ReadHeader(n);
  return model::CurrentHeader().to;
}
const char* OmenPacket::GetMessageSubject(uint32_t n) {
  ReadHeader(n);
  return MailPacket::GetMessageSubject(n);
}

void OmenPacket::FillHeaderTable(model::HeaderTableState& table) {
  const uint32_t count = table.size();
  std::vector<model::MessageHeader> block(kSweepRecords);
  const uint64_t first = selection.firstMessage;
  for (uint32_t n = 1; n <= count;) {
    const uint32_t want = std::min<uint32_t>(kSweepRecords, count - n + 1);
    size_t got = 0;
    if (first + n - 1 < headerCount_ && headerFile_.Seek(int64_t((first + n - 1) * sizeof(model::MessageHeader))))
      got = headerFile_.Read(block.data(), size_t(want) * sizeof(model::MessageHeader)) / sizeof(model::MessageHeader);
    for (uint32_t i = 0; i < want; ++i) {
      model::MessageHeader h = i < got ? block[i] : model::MessageHeader{};
      Terminate(h);
      TidySubject(h);
      table.Set(n + i, h);
    }
    n += want;
  }
}

std::optional<std::string> OmenPacket::WriteAnsiFile() {
  const std::string path = platform::FieldText(config::Cfg().workDir) + "TMP_ANSI.";
  platform::File out;
  if (!out.Open(path, "wb")) return std::nullopt;
  if (selection.textLength > 0 && MessageFile() && MessageFile().Seek(selection.textOffset)) {
    std::vector<char> piece(4096);
    for (uint32_t left = selection.textLength; left > 0;) {
      const size_t got = MessageFile().Read(piece.data(), std::min<size_t>(left, piece.size()));
      if (got == 0 || !out.Write(piece.data(), got)) break;
      left -= uint32_t(got);
    }
  }
  out.Close();
  return path;
}

}  // namespace formats
