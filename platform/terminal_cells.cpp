#include "platform/terminal_cells.h"

#include "platform/cp437.h"

namespace platform {
namespace {

// How light a PC colour looks, for terminals without colours: green counts most, blue least.
int Lightness(int c) { return (c & 2 ? 5 : 0) + (c & 4 ? 3 : 0) + (c & 1 ? 1 : 0) + (c & 8 ? 6 : 0); }

}  // namespace

int PcColourToAnsi(int c) {
  // Swap the red and blue bits.
  return (c & 0x0A) | ((c & 1) << 2) | ((c & 4) >> 2);
}

TerminalStyle PcAttributeToTerminal(uint8_t attribute, int colourCount) {
  int fg = attribute & 0x0F, bg = attribute >> 4;
  TerminalStyle s;
  if (colourCount >= 16) {
    s.fg = PcColourToAnsi(fg);
    s.bg = PcColourToAnsi(bg);
  } else if (colourCount >= 8) {
    s.fg = PcColourToAnsi(fg & 7);
    s.bg = PcColourToAnsi(bg & 7);
    s.bold = (fg & 8) != 0;
  } else {
    // No colours: a light background (the highlight bars, black on grey) shows reversed.
    s.reverse = Lightness(bg) > Lightness(fg);
    s.bold = (fg & 8) != 0 && !s.reverse;
  }
  return s;
}

char32_t CellGlyph(uint8_t ch, bool unicode) {
  char32_t cp = Cp437ToUnicode(ch);
  if (unicode || cp < 0x7F) return cp;
  if (cp == 0x2500 || cp == 0x2550) return '-';
  if (cp == 0x2502 || cp == 0x2551) return '|';
  if (cp >= 0x2500 && cp <= 0x257F) return '+';
  if (cp >= 0x2580 && cp <= 0x259F) return '#';
  if (cp == 0x00A0) return ' ';
  return '?';
}

TerminalCell MapCell(uint16_t cell, int colourCount, bool unicode) {
  return {CellGlyph(uint8_t(cell & 0xFF), unicode), PcAttributeToTerminal(uint8_t(cell >> 8), colourCount)};
}

int ColourPairs::Find(int fg, int bg, bool& fresh) {
  fresh = false;
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].fg == fg && pairs_[i].bg == bg) return int(i) + 1;
  if (int(pairs_.size()) + 1 >= available_) return 0;
  pairs_.push_back({fg, bg});
  fresh = true;
  return int(pairs_.size());
}

}  // namespace platform
