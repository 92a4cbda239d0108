#include <gtest/gtest.h>

#include "platform/terminal_cells.h"

using platform::CellGlyph;
using platform::ColourPairs;
using platform::MapCell;
using platform::PcAttributeToTerminal;
using platform::PcColourToAnsi;
using platform::TerminalStyle;

namespace platform {
inline void PrintTo(const TerminalStyle& s, std::ostream* os) {
  *os << "fg " << s.fg << " bg " << s.bg << (s.bold ? " bold" : "") << (s.reverse ? " reverse" : "");
}
}  // namespace platform

TEST(TerminalCells, PcColoursSwapRedAndBlue) {
  // PC order: black blue green cyan red magenta brown grey, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcColourToAnsi(pc), ansi[pc]) << pc;
}

TEST(TerminalCells, AttributesOnEachKindOfTerminal) {
  const struct {
    uint8_t attribute;
    int colours;
    TerminalStyle style;
  } cases[] = {
      // 16 colours and more: the colours as they are; bit 7 is a bright background, not blink.
      {0x07, 256, {7, 0, false, false}},
      {0x1F, 256, {15, 4, false, false}},
      {0x4E, 16, {11, 1, false, false}},
      {0x9F, 256, {15, 12, false, false}},
      {0xF0, 16, {0, 15, false, false}},
      {0x08, 256, {8, 0, false, false}},
      // 8 colours: bright foreground as bold, bright background as the dark one.
      {0x1F, 8, {7, 4, true, false}},
      {0x4E, 8, {3, 1, true, false}},
      {0xCE, 8, {3, 1, true, false}},
      {0x70, 8, {0, 7, false, false}},
      // No colours: light backgrounds reversed, bright text bold.
      {0x07, 0, {-1, -1, false, false}},
      {0x0F, 0, {-1, -1, true, false}},
      {0x70, 0, {-1, -1, false, true}},
      {0x30, 2, {-1, -1, false, true}},
      {0x1F, 0, {-1, -1, true, false}},
      {0x08, 0, {-1, -1, true, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PcAttributeToTerminal(c.attribute, c.colours), c.style)
        << std::hex << int(c.attribute) << " on " << std::dec << c.colours;
}

TEST(TerminalCells, GlyphsInUnicodeAndAsciiStandIns) {
  const struct {
    uint8_t ch;
    char32_t unicode, ascii;
  } cases[] = {
      {'A', 'A', 'A'},       {0, ' ', ' '},         {0xC4, 0x2500, '-'}, {0xCD, 0x2550, '-'},
      {0xB3, 0x2502, '|'},   {0xBA, 0x2551, '|'},   {0xDA, 0x250C, '+'}, {0xC9, 0x2554, '+'},
      {0xB0, 0x2591, '#'},   {0xDB, 0x2588, '#'},   {0x84, 0x00E4, '?'}, {0x01, 0x263A, '?'},
      {0xFF, 0x00A0, ' '},   {0x7F, 0x2302, '?'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellGlyph(c.ch, true), c.unicode) << int(c.ch);
    EXPECT_EQ(CellGlyph(c.ch, false), c.ascii) << int(c.ch);
  }
  // A cell word: character in the low byte, attribute in the high byte.
  auto cell = MapCell(0x1FC4, 256, true);
  EXPECT_EQ(cell.glyph, U'\u2500');
  EXPECT_EQ(cell.style, (TerminalStyle{15, 4, false, false}));
}

TEST(TerminalCells, ColourPairsAreHandedOutOnceEach) {
  ColourPairs pairs(3);  // pairs 1 and 2 are free; 0 is the terminal's default
  bool fresh = false;
  EXPECT_EQ(pairs.Find(7, 0, fresh), 1);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(pairs.Find(15, 4, fresh), 2);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(pairs.Find(7, 0, fresh), 1);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(pairs.Find(0, 7, fresh), 0);
  EXPECT_FALSE(fresh);
  pairs.Clear();
  EXPECT_EQ(pairs.Find(0, 7, fresh), 1);
  EXPECT_TRUE(fresh);
}
