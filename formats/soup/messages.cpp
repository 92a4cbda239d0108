// Messages of a SOUP packet: the current area's message file, its index lines reached through a table of
// their offsets, and the header each line gives. Every text range is kept inside the message file.
#include <algorithm>
#include <cstring>
#include <new>

#include "formats/soup/areas.h"
#include "formats/soup/dates.h"
#include "formats/soup/indexbuild.h"
#include "formats/soup/soup.h"
#include "formats/soup/souppacket.h"
#include "model/textwindow.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

namespace {

bool UsesTable(uint32_t n) { return model::HeaderTable().Holds(n); }

// The tab-separated fields of an index line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  return fields;
}

uint64_t Number(std::string_view text) {
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n > UINT32_MAX) break;
    n = n * 10 + uint64_t(c - '0');
  }
  return n;
}

// The header an index line gives for message n; offsets and lengths kept inside a file of size bytes.
void HeaderOfLine(std::string_view line, uint32_t n, uint16_t area, char indexLetter, char format, int64_t size,
                  model::MessageHeader& header) {
  header = model::MessageHeader{};
  header.number = n;
  header.area = area;
  SetFieldText(header.to, "All");
  const std::vector<std::string_view> f = Fields(line);
  const size_t lengthField = indexLetter == 'c' ? 6 : 4;
  if (!line.empty()) header.textOffset = uint32_t(std::min<uint64_t>(Number(f[0]), UINT32_MAX));
  if (f.size() > 1) SetFieldText(header.subject, f[1]);
  if (f.size() > 2) SetFieldText(header.from, f[2]);
  if (f.size() > 3) SetFieldText(header.dateText, soup::ShownDate(f[3]));
  uint64_t offset = header.textOffset, length = f.size() > lengthField ? Number(f[lengthField]) : 0;
  // A binary message's text follows its four length bytes.
  if (format == 'b' || format == 'B') offset += 4;
  const uint64_t end = uint64_t(std::max<int64_t>(size, 0));
  offset = std::min(offset, end);
  length = std::min(length, end - offset);
  header.textOffset = uint32_t(offset);
  header.textLength = uint32_t(length);
}

}  // namespace

namespace soup {

bool MessagesStartWithSeparator(model::MailPacket& packet) {
  if (auto* soup = dynamic_cast<SoupPacket*>(&packet)) return soup->SelectedMessageHasSeparator();
  // Any other packet under SOUP's rules goes by its area's format letter alone.
  const model::AreaRecord* area = packet.CurrentAreaRecord();
  const char format = area ? area->areaTag[kFormatLetter] : 0;
  return format == 'u' || format == 'm';
}

}  // namespace soup

char SoupPacket::CurrentLetter(size_t at) {
  const model::AreaRecord* area = CurrentAreaRecord();
  return area ? area->areaTag[at] : 0;
}

bool SoupPacket::SelectedMessageHasSeparator() {
  const char format = CurrentLetter(soup::kFormatLetter);
  if (format != 'u' && format != 'm' && format != 'M') return false;
  char start[9] = {};
  if (!MessageFile() || !MessageFile().Seek(selection.textOffset)) return false;
  const size_t got = MessageFile().Read(start, sizeof start);
  return soup::IsSeparatorLine(format, std::string_view(start, got));
}

bool SoupPacket::SelectArea(const char* areaNumber) {
  const uint32_t p = FindAreaIndex(areaNumber);
  if (p != 0 && p == selection.currentIndex) return true;
  MessageFile().Close();
  messageSize_ = 0;
  if (p != 0) {
    // Areas and index records share their order, so the area at the same place is tried first.
    const bool samePlace = p <= facts.areaCount && FieldText(GetArea(p)->areaNumber) == areaNumber;
    const uint32_t area = samePlace ? p : FindAreaByNumber(areaNumber);
    const std::string tag = area ? FieldText(GetArea(area)->areaTag) : std::string();
    if (soup::UsablePrefix(tag) && MessageFile().Open(dir_ + tag + ".MSG", "rb"))
      messageSize_ = std::max<int64_t>(MessageFile().Size(), 0);
    model::EmptyTextWindow(TextWindow());
  }
  return MailPacket::SelectArea(areaNumber);
}

void SoupPacket::ForgetOffsets() {
  idxFile.Close();
  idxOffsets.clear();
  idxOffsets.shrink_to_fit();
  idxPosition = 0;
}

bool SoupPacket::LoadOffsets() {
  if (selection.currentIndex == 0) return false;
  if (idxPosition == selection.currentIndex) return bool(idxFile);
  ForgetOffsets();
  // Tried once per area: an index that cannot be read leaves the area's messages empty.
  idxPosition = selection.currentIndex;
  const model::AreaIndexRecord* record = GetIndexRecord(selection.currentIndex);
  const model::AreaRecord* area = CurrentAreaRecord();
  if (!record || !area) return false;
  const std::string tag = FieldText(area->areaTag);
  if (!soup::UsablePrefix(tag) || !idxFile.Open(dir_ + tag + ".IDX", "rb")) return false;
  try {
    idxOffsets.reserve(record->messageCount);
  } catch (const std::bad_alloc&) {
    idxFile.Close();
    ui::ErrorBox("Not enough memory!");
    return false;
  }
  soup::SequentialReader in(idxFile);
  std::string line;
  for (int64_t at = in.Position(); idxOffsets.size() < record->messageCount && in.ReadLine(line); at = in.Position())
    idxOffsets.push_back(uint32_t(at));
  return true;
}

bool SoupPacket::ReadIndexLine(uint32_t n) {
  line_.clear();
  if (!LoadOffsets() || n == 0 || n > idxOffsets.size() || !idxFile.Seek(idxOffsets[n - 1])) return false;
  const std::optional<std::string> line = platform::ReadLine(idxFile, soup::kLineBufferSize);
  if (!line) return false;
  line_ = *line;
  return true;
}

void SoupPacket::FillHeader(uint32_t n, model::MessageHeader& header) {
  ReadIndexLine(n);
  HeaderOfLine(line_, n, uint16_t(selection.currentIndex), CurrentLetter(soup::kIndexLetter),
               CurrentLetter(soup::kFormatLetter), messageSize_, header);
}

bool SoupPacket::SelectMessage(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n))
    model::HeaderTable().Get(n, header);
  else
    FillHeader(n, header);
  selection.textOffset = header.textOffset;
  selection.textLength = header.textLength;
  return true;
}

void SoupPacket::FillHeaderTable(model::HeaderTableState& table) {
  // The index from its start, line after line.
  model::MessageHeader header;
  const char indexLetter = CurrentLetter(soup::kIndexLetter), format = CurrentLetter(soup::kFormatLetter);
  const uint16_t area = uint16_t(selection.currentIndex);
  uint32_t n = 1;
  if (LoadOffsets() && idxFile.Seek(0)) {
    soup::SequentialReader in(idxFile);
    std::string line;
    for (; n <= table.size() && n <= idxOffsets.size() && in.ReadLine(line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      HeaderOfLine(line, n, area, indexLetter, format, messageSize_, header);
      table.Set(n, header);
    }
  }
  for (; n <= table.size(); ++n) {
    HeaderOfLine("", n, area, indexLetter, format, messageSize_, header);
    table.Set(n, header);
  }
}

uint32_t SoupPacket::GetMessageNumber(uint32_t n) {
  model::CurrentHeader().number = n;
  return n;
}

const char* SoupPacket::GetMessageFrom(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    model::HeaderTable().Get(n, header);
    return header.from;
  }
  model::MessageHeader read;
  FillHeader(n, read);
  header.number = n;
  std::memcpy(header.from, read.from, sizeof header.from);
  return header.from;
}

const char* SoupPacket::GetMessageTo(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  header.number = n;
  SetFieldText(header.to, "All");
  return header.to;
}

const char* SoupPacket::GetMessageSubject(uint32_t n) {
  model::MessageHeader& header = model::CurrentHeader();
  if (UsesTable(n)) {
    model::HeaderTable().Get(n, header);
    return header.subject;
  }
  model::MessageHeader read;
  FillHeader(n, read);
  std::memcpy(header.subject, read.subject, sizeof header.subject);
  return header.subject;
}

}  // namespace formats
