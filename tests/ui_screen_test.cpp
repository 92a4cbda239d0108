#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/fixture.h"
#include "ui/about.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

using namespace ui;

class ScreenDrawing : public testsupport::ScreenTest {};

TEST_F(ScreenDrawing, OpenWindowDrawsFrameInteriorAndShadow) {
  ClearBox(1, 1, 80, 25, 0x1E);
  PutChar(77, 12, 'x', 0x1E);
  OpenWindow(5, 5, 75, 11, 0x3F, 0x4E, nullptr);
  EXPECT_EQ(CellChar(5, 5), kFrameTopLeft);
  EXPECT_EQ(CellChar(75, 5), kFrameTopRight);
  EXPECT_EQ(CellChar(5, 11), kFrameBottomLeft);
  EXPECT_EQ(CellChar(75, 11), kFrameBottomRight);
  EXPECT_EQ(CellChar(40, 5), kFrameHorizontal);
  EXPECT_EQ(CellChar(5, 8), kFrameVertical);
  EXPECT_EQ(CellChar(40, 8), ' ');
  EXPECT_EQ(CellAttr(40, 8), 0x3F);
  for (int x = 1; x <= 80; ++x)
    EXPECT_EQ(CellAttr(x, 12), (x >= 7 && x <= 77) ? 8 : 0x1E) << "row 12 column " << x;
  for (int y = 1; y <= 25; ++y)
    for (int x = 76; x <= 77; ++x)
      EXPECT_EQ(CellAttr(x, y), (y >= 6 && y <= 12) ? 8 : 0x1E) << "column " << x << " row " << y;
  EXPECT_EQ(CellChar(77, 12), 'x') << "the shadow keeps the characters under it";
  EXPECT_EQ(CellAttr(5, 4), 0x1E);
}

TEST_F(ScreenDrawing, WindowsAtTheEdgesLoseTheirShadowAndTitlesCentre) {
  ClearBox(1, 1, 80, 25, 0x1E);
  OpenWindow(60, 20, 80, 25, 0x3F, 0x4E, "Error!");
  for (int y = 1; y <= 25; ++y) EXPECT_NE(CellAttr(1, y), 8);
  EXPECT_EQ(CellAttr(79, 19), 0x1E);
  std::string top = Row(20);
  // " Error! " is 8 wide; 60 + 1 + ((80 - 60 - 8) >> 1) = 67.
  EXPECT_EQ(top.substr(66, 8), " Error! ");
  EXPECT_EQ(CellAttr(67, 20), 0x4E);

  ClearBox(1, 1, 80, 25, 0x07);
  DrawFrame(10, 2, 10, 8, 0x0F);
  EXPECT_EQ(CellChar(10, 2), ' ');
  // A title wider than the window starts left of it.
  OpenWindow(10, 2, 14, 4, 0x0F, 0x0E, "A long title");
  EXPECT_EQ(Row(2).substr(5, 14), " A long title ");
}

TEST_F(ScreenDrawing, SaveAndRestorePutEverythingBackAndRedrawTheClock) {
  PutText(1, 3, "before", 0x17);
  SetCursor(4, 7);
  SavedScreen saved = SaveScreen();
  OpenWindow(1, 1, 30, 10, 0x70, 0x70, "over");
  SetCursor(1, 1);
  Screen().clockAllowed = true;
  Screen().clockAttr = 0x4F;
  RestoreScreen(saved);
  EXPECT_EQ(Row(3).substr(0, 6), "before");
  EXPECT_EQ(Screen().cursorColumn, 4);
  EXPECT_EQ(Screen().cursorRow, 7);
  EXPECT_FALSE(saved.valid);
  // The clock is drawn at once: time at column 70, date at column 2.
  EXPECT_EQ(Row(1).substr(1, 10), " 11-14-23 ");
  EXPECT_EQ(CellAttr(70, 1), 0x4F);
}

TEST_F(ScreenDrawing, HotTextHidesTheMarkAndReportsTheLetter) {
  Screen().labelAttr = 0x17;
  Screen().hotAttr = 0x1E;
  int column = -1;
  EXPECT_EQ(PutHotText(10, 6, "~Packet list", &column), 'P');
  EXPECT_EQ(column, 1);
  EXPECT_EQ(Row(6).substr(9, 11), "Packet list");
  EXPECT_EQ(CellAttr(10, 6), 0x1E);
  EXPECT_EQ(CellAttr(11, 6), 0x17);
  EXPECT_EQ(PutHotText(10, 7, "Se~tup", &column), 't');
  EXPECT_EQ(column, 3);
  EXPECT_EQ(PutHotText(10, 8, "plain", &column), 0);
  EXPECT_EQ(column, 0);
}

TEST_F(ScreenDrawing, ScrollingMovesRowsInsideTheBox) {
  for (int y = 1; y <= 5; ++y) PutText(1, y, std::string(1, char('0' + y)), 7);
  ScrollBoxUp(1, 2, 1, 4);
  EXPECT_EQ(Row(2)[0], '3');
  EXPECT_EQ(Row(3)[0], '4');
  EXPECT_EQ(Row(4)[0], '4');
  EXPECT_EQ(Row(5)[0], '5');
  ScrollBoxDown(1, 2, 1, 4);
  EXPECT_EQ(Row(2)[0], '3');
  EXPECT_EQ(Row(3)[0], '3');
  EXPECT_EQ(Row(4)[0], '4');
}

TEST_F(ScreenDrawing, ScreenSaverBlanksAfterTheSetSecondsAndSwallowsTheKey) {
  Screen().clockAllowed = true;
  PutText(20, 10, "visible", 0x1F);
  config::Cfg().screenSaverSeconds = 3;
  // The first key read arms the countdown; then three idle seconds pass and a key wakes the screen.
  Keys("a");
  EXPECT_EQ(ReadKey(), 'a');
  console().RecordScreens(true);
  console().PushIdleSeconds(4);
  Keys("zq");
  EXPECT_EQ(ReadKey(), 'q') << "the key that woke the screen saver is swallowed";
  ASSERT_FALSE(console().Screens().empty());
  EXPECT_EQ(console().Screens().front().find("visible"), std::string::npos) << "blank while saving";
  EXPECT_EQ(Row(10).substr(19, 7), "visible");
}

TEST_F(ScreenDrawing, ScreenSaverOffWhenSetToZero) {
  Screen().clockAllowed = true;
  config::Cfg().screenSaverSeconds = 0;
  Keys("a");
  ReadKey();
  console().PushIdleSeconds(100);
  Keys("b");
  EXPECT_EQ(ReadKey(), 'b');
}

TEST_F(ScreenDrawing, ShiftF10ShowsTheAboutWindowThenPassesTheKeyOn) {
  console().RecordScreens(true);
  Ext(scan::ShiftF10);
  Keys("x");  // closes the window
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), scan::ShiftF10);
  EXPECT_TRUE(console().SawText("Corvalind/386 v1.00b"));
  EXPECT_FALSE(ScreenHas("Corvalind/386 v1.00b")) << "the screen is restored";
}

TEST_F(ScreenDrawing, WaitKeyEndsOnTimeOrKey) {
  console().PushIdleSeconds(3);
  Keys("k");
  WaitKey(2);
  EXPECT_EQ(console().PendingInput(), 2u) << "two seconds passed, the key stays";
  WaitKey(5);
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(ScreenDrawing, ErrorBoxIsCentredWithTitle) {
  console().RecordScreens(true);
  Keys("\r");
  ErrorBox("Corrupted mail packet");
  ASSERT_EQ(console().Screens().size(), 1u);
  EXPECT_TRUE(console().SawText(" Error! "));
  EXPECT_TRUE(console().SawText("Corrupted mail packet"));
  console().RecordScreens(false);
  ErrorBox("");  // nothing happens, no key is read
}

TEST_F(ScreenDrawing, LongMessagesWrapInsideTheScreen) {
  const std::string dir = "/home/someone/with/a/rather/deep/directory/for/the/mail/packets/of/every/board/";
  const std::string message = dir + "MYBBS.SU1 -> " + dir + "../x/MYBBS.001 : Rename error";
  ASSERT_GT(message.size(), 160u);
  Keys("\r");
  ErrorBox(message);
  // The window as the key was waited for: its frame inside the 80 columns, the whole message inside it.
  int top = 0;
  for (int y = 1; y <= 25 && !top; ++y)
    if (console().Row(y).find(" Error! ") != std::string::npos) top = y;
  ASSERT_NE(top, 0);
  int left = 0, right = 0;
  for (int x = 1; x <= 80; ++x) {
    if (console().CharAt(x, top) == kFrameTopLeft) left = x;
    if (console().CharAt(x, top) == kFrameTopRight) right = x;
  }
  ASSERT_GT(left, 0);
  ASSERT_GT(right, left);
  std::string shown;
  int y = top + 1;
  for (; y <= 25 && console().CharAt(left, y) != kFrameBottomLeft; ++y)
    for (int x = left + 1; x < right; ++x)
      if (console().CharAt(x, y) != ' ') shown += char(console().CharAt(x, y));
  EXPECT_EQ(console().CharAt(right, y), kFrameBottomRight);
  std::string expected;
  for (char c : message)
    if (c != ' ') expected += c;
  EXPECT_EQ(shown, expected);
  // Short messages keep their one-line window, rows 10 to 14.
  Keys("\r");
  ErrorBox("Corrupted mail packet");
  EXPECT_EQ(console().CharAt(40 - 10 - 2, 10), kFrameTopLeft);
  EXPECT_EQ(console().CharAt(40 - 10 - 2, 14), kFrameBottomLeft);
}

TEST_F(ScreenDrawing, ShellGetsTheClearedTerminalWithItsNoticeInYellow) {
  const char* old = std::getenv("SHELL");
  const std::string kept = old ? old : "";
  setenv("SHELL", "/bin/true", 1);
  PutText(1, 5, "behind", 0x07);
  RunShell();
  if (old)
    setenv("SHELL", kept.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_EQ(console().SuspendCount(), 1);
  EXPECT_EQ(console().Banner(), "Type exit to return to Corvalind/386");
  EXPECT_EQ(console().BannerAttribute(), 14);
  EXPECT_EQ(console().Row(1).substr(0, 36), "Type exit to return to Corvalind/386");
  EXPECT_EQ(console().AttrAt(1, 1), 14);
  EXPECT_EQ(console().Row(5).substr(0, 6), "      ") << "the screen was cleared";
  EXPECT_TRUE(ScreenHas("behind")) << "and is put back afterwards";
}

TEST_F(ScreenDrawing, AskCreatePathCreatesOrDeclines) {
  testsupport::TempDir dir;
  std::string path = dir.file("a/b/c");
  Keys("xY");
  EXPECT_EQ(AskCreatePath(path), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  Key(27);
  Keys("n");
  EXPECT_EQ(AskCreatePath(dir.file("other")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("other")));
}
