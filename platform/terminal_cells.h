// How a screen cell (code page 437 character + PC text attribute) looks on a terminal. Pure: the terminal
// backend hands the results to curses.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A PC colour (0-15: blue = 1, green = 2, red = 4, bright = 8) as an ANSI/curses colour (red = 1,
// blue = 4): the red and blue bits swap.
int PcColourToAnsi(int pcColour);

// The look of a PC attribute on a terminal with colourCount colours. fg and bg are curses colour
// numbers, or -1 on a terminal without colours (then reverse and bold carry the difference).
//   16 colours or more: the 16 PC colours as they are, bit 7 a bright background (never blink).
//   8 colours: a bright foreground becomes bold, a bright background the dark one.
struct TerminalStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};
TerminalStyle PcAttributeToTerminal(uint8_t attribute, int colourCount);

// The character a cell shows: its Unicode glyph, or on a terminal that cannot show Unicode an ASCII
// stand-in (frames as + - |, shades and blocks as #, other glyphs as ?).
char32_t CellGlyph(uint8_t ch, bool unicode);

struct TerminalCell {
  char32_t glyph = ' ';
  TerminalStyle style;
  bool operator==(const TerminalCell&) const = default;
};
// A cell word (low byte the character, high byte the attribute).
TerminalCell MapCell(uint16_t cell, int colourCount, bool unicode);

// Colour pairs, handed out as the screen first uses each combination of colours. Pair 0 is the
// terminal's own default and is never given out; when the terminal has no pairs left, 0 comes back.
class ColourPairs {
 public:
  explicit ColourPairs(int available) : available_(available) {}
  // The pair for fg on bg; fresh is set when the caller has to define it now.
  int Find(int fg, int bg, bool& fresh);
  void Clear() { pairs_.clear(); }

 private:
  struct Pair {
    int fg, bg;
  };
  int available_;
  std::vector<Pair> pairs_;  // pair n is pairs_[n - 1]
};

}  // namespace platform
