#include "reader/textview.h"

#include <algorithm>
#include <cstring>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "reader/handover.h"
#include "reader/readerstate.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
// Characters that may stand before an emphasis word or after it without breaking it.
bool FirstGroup(uint8_t c) { return c != 0 && std::strchr("'!-?", c) != nullptr; }
bool SecondGroup(uint8_t c) { return c != 0 && std::strchr("\"#$%&()+,.:;<=>^`{}|~", c) != nullptr; }
bool InnerCharacter(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c > 126 || FirstGroup(c);
}
uint8_t EmphasisColour(uint8_t opener) {
  switch (opener) {
    case '*': return GetColour(ColourEntry::ReaderBold);
    case '_': return GetColour(ColourEntry::ReaderUnderline);
    default: return GetColour(ColourEntry::ReaderItalic);
  }
}
ColourEntry LineKindColour(uint8_t kind) {
  switch (kind) {
    case model::kLineQuote: return ColourEntry::ReaderQuote;
    case model::kLineTagline: return ColourEntry::ReaderTagline;
    case model::kLineTear: return ColourEntry::ReaderTearLine;
    case model::kLineOrigin: return ColourEntry::ReaderOrigin;
    case model::kLineHidden: return ColourEntry::ReaderKludge;
    default: return ColourEntry::ReaderText;
  }
}

}  // namespace

std::vector<ScrollBarCell> ScrollBarColumn(int rows, uint32_t firstLine, uint32_t lineCount, bool enabled) {
  std::vector<ScrollBarCell> column(size_t(std::max(rows - 6, 0)), ScrollBarCell{' ', ColourEntry::ReaderText});
  if (!enabled || lineCount <= VisibleLines(rows) || rows < 9) return column;
  column.front() = {24, ColourEntry::ScrollArrow};
  column.back() = {25, ColourEntry::ScrollArrow};
  const uint64_t track = uint64_t(rows - 8);
  const uint64_t length = std::max<uint64_t>(1, track * VisibleLines(rows) / lineCount);
  uint64_t start = track * (uint64_t(firstLine) + 1) / lineCount + 8;
  const bool atEnd = uint64_t(firstLine) + VisibleLines(rows) >= lineCount;
  if (atEnd && start + length < uint64_t(rows)) ++start;
  for (int row = 8; row <= rows - 1; ++row) {
    const bool thumb = uint64_t(row) >= start && uint64_t(row) < start + length;
    column[size_t(row - kFirstTextRow)] =
        thumb ? ScrollBarCell{219, ColourEntry::ScrollThumb} : ScrollBarCell{176, ColourEntry::ScrollTrack};
  }
  return column;
}

std::string JustifyLine(std::string_view line, uint32_t width) {
  const size_t blanks = size_t(std::count(line.begin(), line.end(), ' '));
  if (blanks == 0 || line.size() >= width) return std::string(line);
  const size_t missing = width - line.size();
  const size_t each = missing / blanks;
  if (each >= 2) return std::string(line);
  size_t oneMore = missing % blanks;
  std::string out;
  out.reserve(width);
  for (char c : line) {
    out += c;
    if (c != ' ') continue;
    out.append(each, ' ');
    if (oneMore > 0) {
      out += ' ';
      --oneMore;
    }
  }
  return out;
}

std::vector<uint8_t> EmphasisAttributes(std::string_view text, uint8_t attr) {
  std::vector<uint8_t> attrs(text.size(), attr);
  const size_t n = text.size();
  auto at = [&](size_t i) { return uint8_t(text[i]); };
  size_t i = 0;
  while (i < n) {
    if (i > 0 && !IsBlank(at(i - 1))) {
      ++i;
      continue;
    }
    size_t opener = i;
    uint8_t remembered = 0;
    if (FirstGroup(at(opener))) {
      ++opener;
    } else if (SecondGroup(at(opener))) {
      remembered = at(opener);
      ++opener;
    }
    if (opener >= n) break;
    const uint8_t mark = at(opener);
    if (mark != '*' && mark != '_' && mark != '/') {
      ++i;
      continue;
    }
    size_t closer = opener + 1;
    while (closer < n && InnerCharacter(at(closer))) ++closer;
    if (closer >= n) break;  // the end of the line ends the scan
    if (at(closer) != mark || closer == opener + 1) {
      ++i;
      continue;
    }
    const size_t after = closer + 1;
    bool wordEnds = false;
    if (after >= n || IsBlank(at(after))) {
      wordEnds = true;
    } else if ((FirstGroup(at(after)) || SecondGroup(at(after))) && (after + 1 >= n || IsBlank(at(after + 1)))) {
      wordEnds = remembered == 0 || at(after) == remembered;
    }
    if (!wordEnds) {
      ++i;
      continue;
    }
    std::fill(attrs.begin() + long(opener + 1), attrs.begin() + long(closer), EmphasisColour(mark));
    i = after;
  }
  return attrs;
}

void EmphasisWords(int x, int y, std::string_view text, uint8_t attr) {
  const std::vector<uint8_t> attrs = EmphasisAttributes(text, attr);
  std::vector<uint8_t> cells(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    cells[2 * i] = uint8_t(text[i]);
    cells[2 * i + 1] = attrs[i];
  }
  ui::PutCells(x, y, cells.data(), cells.size());
}

void DrawTextRow(int row, uint32_t line) {
  const int columns = ui::Screen().columns;
  const uint8_t textAttr = GetColour(ColourEntry::ReaderText);
  ui::ClearBox(1, row, columns - 1, row, textAttr);
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || line == 0 || line > packet->message.lineCount) return;
  char buffer[256];
  std::string text = packet->GetTextLine(buffer, line);
  if (text.empty()) return;
  const uint8_t kind = packet->GetLineKind(line);
  config::TranslateString(text, config::InboundTable());

  const config::ConfigRecord& cfg = config::Cfg();
  int x = 1;
  uint8_t attr = textAttr;
  if (kind >= model::kLineQuote && kind <= model::kLineHidden) {
    attr = GetColour(LineKindColour(kind));
  } else if (cfg.justifyMode != 0 && text[0] != ' ') {
    x = std::max<int>(1, cfg.leftMargin);
    if (cfg.justifyMode == 2) text = JustifyLine(text, packet->message.textWidth);
  }
  if (x > columns - 1) return;
  if (text.size() > size_t(columns - x)) text.resize(size_t(columns - x));

  const ReaderState& r = Reader();
  if (r.searchMode && (r.flagWord & model::kMsgFiltered) == 0)
    HighlightHits(x, row, text, attr, 'X');
  else if (kind == model::kLineEmphasis)
    EmphasisWords(x, row, text, attr);
  else
    ui::PutText(x, row, text, attr);
}

void DrawScrollBar() {
  const ui::ScreenState& s = ui::Screen();
  model::MailPacket* packet = model::CurrentPacket().get();
  const uint32_t lines = packet ? packet->message.lineCount : 0;
  const bool enabled = (config::Cfg().miscFlags & config::kReaderScrollBar) != 0;
  const std::vector<ScrollBarCell> column = ScrollBarColumn(s.rows, Reader().firstLine, lines, enabled);
  for (size_t i = 0; i < column.size(); ++i)
    ui::PutChar(s.columns, kFirstTextRow + int(i), column[i].character, GetColour(column[i].colourEntry));
}

void DrawTextArea() {
  const ui::ScreenState& s = ui::Screen();
  const uint32_t first = Reader().firstLine;
  for (int row = kFirstTextRow; row <= s.rows; ++row) DrawTextRow(row, first + 1 + uint32_t(row - kFirstTextRow));
  DrawScrollBar();
}

}  // namespace reader
