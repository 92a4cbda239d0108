// The reader's text area: scrolling by lines and pages, the scroll bar, colours by line kind,
// justification and emphasis words.
#include "config/colours.h"
#include "config/configrecord.h"
#include "reader/textview.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using config::ColourEntry;
using testsupport::BwMsg;
using testsupport::NumberedLines;
using testsupport::OneArea;
using testsupport::ReaderTest;
namespace scan = ui::scan;

// 19 text rows on the 25-row screen; a page moves 18 lines.
TEST_F(ReaderTest, ScrollingKeepsTheTextInsideTheArea) {
  struct Case {
    const char* name;
    int lines;
    bool moreDown;
    std::vector<uint8_t> keys;  // scan codes
    uint32_t firstLine;
  } cases[] = {
      {"three lines down", 50, false, {scan::Down, scan::Down, scan::Down}, 3},
      {"line up at the top does nothing", 50, false, {scan::Up}, 0},
      {"page down", 50, false, {scan::PgDn}, 18},
      {"page down twice", 50, false, {scan::PgDn, scan::PgDn}, 31 + 5},
      {"page down stops when the end shows", 50, false, {scan::PgDn, scan::PgDn, scan::PgDn}, 36},
      {"end puts the last line on the last row", 50, false, {scan::End}, 31},
      {"line down stops at the end", 50, false, {scan::End, scan::Down}, 31},
      {"more down goes on to the last line", 50, true, {scan::End, scan::Down, scan::Down}, 33},
      {"page up from the end", 50, false, {scan::End, scan::PgUp}, 13},
      {"page up not below the start", 50, false, {scan::Down, scan::Down, scan::PgUp}, 0},
      {"home", 50, false, {scan::End, scan::Home}, 0},
      {"a text that fits does not move", 10, false, {scan::Down, scan::PgDn, scan::End}, 0},
      {"more down in a short text", 3, true, {scan::Down, scan::Down, scan::Down}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::Cfg().miscFlags = uint8_t(c.moreDown ? config::kScrollMoreDown : 0);
    OpenCurrent(OneArea({BwMsg("A", "B", "Scroll", NumberedLines(c.lines))}));
    for (uint8_t k : c.keys) Ext(k);
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(reader::Reader().firstLine, c.firstLine);
    EXPECT_EQ(Shown(7).substr(0, 8), ("Line " + std::to_string(c.firstLine + 1) + "   ").substr(0, 8));
    Current().Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(ReaderTest, LineScrollsDrawTheNewRowAndThePageKeysAgree) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Scroll", NumberedLines(40))}));
  Ext(scan::Down);
  Ext(scan::Down);
  Ext(scan::Up);
  EXPECT_FALSE(Read(1));
  for (int row = 7; row <= 25; ++row) {
    const std::string expected = "Line " + std::to_string(row - 7 + 2);
    EXPECT_EQ(Shown(row).substr(0, expected.size() + 1), expected + " ") << row;
  }
}

TEST(ReaderScrollBar, ThumbFollowsThePosition) {
  struct Case {
    int rows;
    uint32_t firstLine, lineCount;
    bool enabled;
    int thumbFirst, thumbLast;  // rows; 0 when the column is blank
  } cases[] = {
      {25, 0, 100, true, 8, 10},    // t = 17 * 19 / 100 = 3, s = 17 * 1 / 100 + 8
      {25, 40, 100, true, 14, 16},  // s = 17 * 41 / 100 + 8 = 14
      {25, 81, 100, true, 22, 24},  // at the end: s = 21 + 1 so the thumb reaches the last track row
      {25, 0, 1000, true, 8, 8},    // at least one row
      {25, 0, 20, true, 8, 23},     // t = 17 * 19 / 20 = 16
      {25, 1, 20, true, 9, 24},     // at the end, but s + t = 25 leaves no room to move down
      {25, 0, 19, true, 0, 0},      // fits
      {25, 0, 100, false, 0, 0},    // switched off
      {50, 0, 100, true, 8, 25},    // t = 42 * 44 / 100 = 18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " " << c.firstLine << " " << c.lineCount);
    const auto column = reader::ScrollBarColumn(c.rows, c.firstLine, c.lineCount, c.enabled);
    ASSERT_EQ(column.size(), size_t(c.rows - 6));
    if (c.thumbFirst == 0) {
      for (const auto& cell : column) EXPECT_EQ(cell.character, ' ');
      continue;
    }
    EXPECT_EQ(column.front().character, 24);
    EXPECT_EQ(column.back().character, 25);
    EXPECT_EQ(column.front().colourEntry, ColourEntry::ScrollArrow);
    for (int row = 8; row <= c.rows - 1; ++row) {
      const bool thumb = row >= c.thumbFirst && row <= c.thumbLast;
      EXPECT_EQ(column[size_t(row - 7)].character, thumb ? 219 : 176) << row;
      EXPECT_EQ(column[size_t(row - 7)].colourEntry, thumb ? ColourEntry::ScrollThumb : ColourEntry::ScrollTrack)
          << row;
    }
  }
}

TEST_F(ReaderTest, ScrollBarIsDrawnInTheLastColumn) {
  config::Cfg().miscFlags = config::kReaderScrollBar;
  OpenCurrent(OneArea({BwMsg("A", "B", "Scroll", NumberedLines(100))}));
  for (int i = 0; i < 40; ++i) Ext(scan::Down);
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(console().CharAt(80, 7), 24);
  EXPECT_EQ(console().CharAt(80, 25), 25);
  EXPECT_EQ(console().CharAt(80, 13), 176);
  EXPECT_EQ(console().CharAt(80, 14), 219);
  EXPECT_EQ(console().CharAt(80, 16), 219);
  EXPECT_EQ(console().CharAt(80, 17), 176);
  EXPECT_EQ(ShownAttr(80, 14), config::GetColour(ColourEntry::ScrollThumb));
}

TEST_F(ReaderTest, LinesAreColouredByTheirKind) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Kinds",
                             "Plain text\n> quoted\n... a tagline\n--- tear\n * Origin: Home (2:201/1)\n"
                             "some *bold* word\n")}));
  model::TextOptions().showHiddenLines = false;
  EXPECT_FALSE(Read(1));
  struct Row {
    int row;
    const char* text;
    ColourEntry colour;
  } rows[] = {{7, "Plain text", ColourEntry::ReaderText},
              {8, "> quoted", ColourEntry::ReaderQuote},
              {9, "... a tagline", ColourEntry::ReaderTagline},
              {10, "--- tear", ColourEntry::ReaderTearLine},
              {11, " * Origin: Home", ColourEntry::ReaderOrigin}};
  for (const Row& r : rows) {
    EXPECT_EQ(Shown(r.row).substr(0, std::string(r.text).size()), r.text);
    EXPECT_EQ(ShownAttr(2, r.row), config::GetColour(r.colour)) << r.row;
  }
  EXPECT_EQ(ShownAttr(1, 12), config::GetColour(ColourEntry::ReaderText));
  EXPECT_EQ(ShownAttr(7, 12), config::GetColour(ColourEntry::ReaderBold));  // "bold" inside the stars
  EXPECT_EQ(ShownAttr(6, 12), config::GetColour(ColourEntry::ReaderText));  // the star itself keeps the line colour
  EXPECT_EQ(ShownAttr(11, 12), config::GetColour(ColourEntry::ReaderText));
}

TEST_F(ReaderTest, HiddenLinesAndRot13AreToggledFromTheReader) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Hidden", "\x01MSGID: 2:201/7 1234\nAbc\n")}));
  Ext(31);  // Alt-S: nothing bound to hidden lines there; Alt-H is
  Ext(35);  // Alt-H: show hidden lines
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(Shown(7).substr(0, 7), "\x01MSGID:");
  EXPECT_EQ(ShownAttr(2, 7), config::GetColour(ColourEntry::ReaderKludge));
  EXPECT_EQ(Shown(8).substr(0, 3), "Abc");
  Ext(122);  // Alt-3: ROT13
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(Shown(8).substr(0, 3), "Nop");
}

TEST_F(ReaderTest, JustifiedTextStartsAtTheLeftMarginAndFillsTheWidth) {
  config::Cfg().justifyMode = 2;
  config::Cfg().leftMargin = 3;
  config::Cfg().rightMargin = 30;
  std::string paragraph = "one two three four five six seven eight nine ten eleven twelve\n";
  OpenCurrent(OneArea({BwMsg("A", "B", "Justify", paragraph + "\n  indented stays\n")}));
  Current().message.textWidth = 28;
  EXPECT_FALSE(Read(1));
  // "one two three four five six" is 27 characters; one blank more fills 28 columns from column 3.
  EXPECT_EQ(Shown(7).substr(0, 31), "  one  two three four five six ");
  EXPECT_EQ(Shown(8).substr(0, 31), "  seven  eight nine ten eleven ");
  EXPECT_EQ(Shown(9).substr(0, 9), "  twelve ");
  EXPECT_EQ(Shown(11).substr(0, 16), "  indented stays");  // an indented line starts at column 1
  // The reformatting toggle (Alt-W) turns justification off for this message and on again.
  Ext(17);
  Key(' ');  // the notice
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(Shown(7).substr(0, 30), "one two three four five six se");
  EXPECT_EQ(config::Cfg().justifyMode, 2);  // back to the setting when the reader ended
}

TEST(ReaderJustify, GapsGrowEvenly) {
  struct Case {
    const char* line;
    uint32_t width;
    const char* justified;
  } cases[] = {
      {"a b c", 7, "a  b  c"},
      {"a b c", 6, "a  b c"},
      {"a b c d", 9, "a  b  c d"},
      {"a b c", 9, "a b c"},    // each gap would grow by two
      {"abc", 10, "abc"},       // no gap
      {"a b", 3, "a b"},        // already wide enough
      {"a b", 2, "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(reader::JustifyLine(c.line, c.width), c.justified) << c.line << " " << c.width;
}

TEST(ReaderEmphasis, OnlyWholeMarkedWordsAreColoured) {
  testsupport::LoadShippedTexts();
  const uint8_t plain = 0x07;
  const uint8_t b = config::GetColour(ColourEntry::ReaderBold), u = config::GetColour(ColourEntry::ReaderUnderline),
                i = config::GetColour(ColourEntry::ReaderItalic);
  // Expected: one letter per character, '.' the line colour, 'b', 'u', 'i' the emphasis colours.
  struct Case {
    const char* text;
    const char* marks;
  } cases[] = {
      {"*bold*", ".bbbb."},
      {"say _this_ now", ".....uuuu....."},
      {"/it/", ".ii."},
      {"a *b* c /d/", "...b.....i."},
      {"x*no*", "....."},
      {"*two words*", "..........."},
      {"**", ".."},
      {"*unclosed", "........."},
      {"*end*.", ".bbb.."},
      {"*end*.x", "......."},
      {"*end*!", ".bbb.."},
      {"!*bang* x", "..bbbb..."},
      {"\"*quoted*\"", "..bbbbbb.."},
      {"\"*quoted*.", ".........."},  // the trailing character must repeat the leading one
      {"(*paren*)", "........."},
      {"*it's*", ".bbbb."},
      {"*a_b*", "....."},
      {"*\x82t\x82*", ".bbb."},
      {"\t_tab_", "..uuu."},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> attrs = reader::EmphasisAttributes(c.text, plain);
    std::string marks;
    for (uint8_t a : attrs) marks += a == plain ? '.' : a == b ? 'b' : a == u ? 'u' : a == i ? 'i' : '?';
    EXPECT_EQ(marks, c.marks) << c.text;
  }
}

}  // namespace
