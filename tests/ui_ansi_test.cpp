// The ANSI terminal: a table of escape sequences and the cells they leave (broken and unknown ones among
// them), the "more" prompt, the end of a file at 0x1A, and the list lines of the new-files viewer.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "ui/ansiterminal.h"
#include "ui/screen.h"

namespace {

class AnsiTest : public testsupport::ScreenTest {
 protected:
  void Feed(const std::string& text) {
    ui::ClearBox(1, 1, 80, 25, 7);
    ui::AnsiTerminal terminal;
    for (char c : text) ASSERT_TRUE(terminal.PutChar(uint8_t(c)));
  }
};

struct Cell {
  int x, y;
  char ch;
  uint8_t attr;
};

TEST_F(AnsiTest, SequencesLeaveTheirCells) {
  struct Case {
    const char* what;
    std::string text;
    Cell cell;
  } cases[] = {
      {"plain text", "AB", {2, 1, 'B', 7}},
      {"bright blue on the background", "\x1b[1;34mX", {1, 1, 'X', 0x09}},
      {"red background", "\x1b[41mX", {1, 1, 'X', 0x47}},
      {"blink and red", "\x1b[5;31mX", {1, 1, 'X', 0x84}},
      {"inverse", "\x1b[7mX", {1, 1, 'X', 0x70}},
      {"reset by 0", "\x1b[1;31m\x1b[0mX", {1, 1, 'X', 7}},
      {"reset without numbers", "\x1b[1;31m\x1b[mX", {1, 1, 'X', 7}},
      {"position", "\x1b[5;10HX", {10, 5, 'X', 7}},
      {"position with f", "\x1b[5;10fX", {10, 5, 'X', 7}},
      {"home", "AB\x1b[HX", {1, 1, 'X', 7}},
      {"position beyond the screen (wraps and scrolls)", "\x1b[99;99HX", {80, 24, 'X', 7}},
      {"up stops at row 1", "\x1b[3;1H\x1b[5AX", {1, 1, 'X', 7}},
      {"down", "\x1b[2BX", {1, 3, 'X', 7}},
      {"forward", "\x1b[3CX", {4, 1, 'X', 7}},
      {"back", "AB\x1b[DX", {2, 1, 'X', 7}},
      {"save and restore", "\x1b[sAB\x1b[uX", {1, 1, 'X', 7}},
      {"CR LF", "A\r\nB", {1, 2, 'B', 7}},
      {"bare CR", "A\rB", {1, 2, 'B', 7}},
      {"LF keeps the column", "A\nB", {2, 2, 'B', 7}},
      {"backspace", "AB\bX", {2, 1, 'X', 7}},
      {"clear screen", "ZZZ\x1b[2JX", {2, 1, ' ', 7}},
      {"J without 2 clears nothing", "ZZ\x1b[JX", {2, 1, 'Z', 7}},
      {"clear to the end of the row", "ABC\x1b[1;2H\x1b[K", {3, 1, ' ', 7}},
      {"code page 437 blocks", "\xC4\xDB", {2, 1, char(0xDB), 7}},
      {"wrap at the right edge", std::string(80, '-') + "X", {1, 2, 'X', 7}},
      {"wrap off", "\x1b[?7l" + std::string(79, '-') + "AX", {80, 1, 'X', 7}},
      {"broken: no [ after ESC", "\x1bXY", {1, 1, 'Y', 7}},
      {"unknown final", "\x1b[5zA", {1, 1, 'A', 7}},
      {"question mark parameters", "\x1b[?25hA", {1, 1, 'A', 7}},
      {"overlong sequence is dropped", "\x1b[" + std::string(300, '1') + ";31mA", {1, 1, 'A', 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Feed(c.text);
    EXPECT_EQ(char(ui::CellChar(c.cell.x, c.cell.y)), c.cell.ch);
    EXPECT_EQ(ui::CellAttr(c.cell.x, c.cell.y), c.cell.attr);
  }
}

TEST_F(AnsiTest, ALongTextStopsAtEveryScreenful) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "Line " + std::to_string(i) + "\r\n";
  console().RecordScreens(true);
  Key(' ');
  Key(27);  // Esc at the second prompt ends the display
  ui::ViewAnsiText(text);
  ASSERT_GE(console().Screens().size(), 2u);
  const std::string first = console().Screens()[0];
  EXPECT_NE(first.find("Line 24"), std::string::npos);
  EXPECT_EQ(first.find("Line 25"), std::string::npos);
  const std::string second = console().Screens()[1];
  EXPECT_NE(second.find("Line 48"), std::string::npos);
  EXPECT_EQ(second.find("Line 49"), std::string::npos);
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(AnsiTest, AFileEndsAtItsEndOfFileMark) {
  testsupport::TempDir tmp;
  testsupport::WriteBytes(tmp.file("b.ans"), "\x1b[1;33mNews\x1a" "SAUCE00 record");
  console().RecordScreens(true);
  Key(' ');
  ASSERT_TRUE(ui::ViewAnsiFile(tmp.file("b.ans")));
  const std::string shown = console().Screens().at(0);
  EXPECT_NE(shown.find("News"), std::string::npos);
  EXPECT_EQ(shown.find("SAUCE"), std::string::npos);
  EXPECT_FALSE(ui::ViewAnsiFile(tmp.file("missing.ans")));
}

TEST_F(AnsiTest, ListLinesCarryTheirColour) {
  ui::ClearBox(1, 1, 80, 25, 7);
  const uint8_t after = ui::AnsiLine("\x1b[1;31mNEW", 7, 2);
  EXPECT_EQ(after, 12);
  EXPECT_EQ(char(ui::CellChar(1, 2)), 'N');
  EXPECT_EQ(ui::CellAttr(1, 2), 12);
  EXPECT_EQ(ui::AnsiLine("old\x1b[2Cx\x1b[5Aq", after, 3), 12);
  EXPECT_EQ(ui::CellAttr(1, 3), 12);
  EXPECT_EQ(char(ui::CellChar(6, 3)), 'x');
  EXPECT_EQ(char(ui::CellChar(7, 3)), 'q');
  EXPECT_EQ(ui::AnsiLine(std::string(100, 'w') + "\x1b[0m", 12, 4), 7);
}

}  // namespace
