// A terminal that changes its size while a screen waits: the layers of the screen draw themselves again at
// the new size, dialogs close onto the new picture, a dialog that cannot draw itself keeps its cells, and a
// terminal below 80 x 25 shows a notice and takes no keys until it grows again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/fixture.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/layers.h"
#include "ui/picklist.h"
#include "ui/screen.h"

using namespace ui;

namespace {

// A background sized by the screen: a shaded field framed at the edges with a centred line.
void DrawBackground() {
  const ScreenState& s = Screen();
  for (int y = 1; y <= s.rows; ++y)
    for (int x = 1; x <= s.columns; ++x) PutChar(x, y, 177, 0x13);
  DrawFrame(1, 2, s.columns, s.rows, 0x1F);
  PutCentred(s.rows / 2, " background ", 0x1E);
}

// The first line where two dumps differ, both versions; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 1, start = 0;
  while (start < a.size() || start < b.size()) {
    const size_t ea = a.find('\n', start), eb = b.find('\n', start);
    const std::string la = a.substr(start, ea == std::string::npos ? std::string::npos : ea - start);
    const std::string lb = b.substr(start, eb == std::string::npos ? std::string::npos : eb - start);
    if (la != lb || ea != eb) return "dump line " + std::to_string(line) + ":\n" + la + "\n" + lb;
    if (ea == std::string::npos) break;
    start = ea + 1;
    ++line;
  }
  return {};
}

// A dump with attributes without row 1, where the clock runs.
std::string BelowRowOne(const std::string& dump) {
  const size_t second = dump.find('\n', dump.find('\n') + 1);
  return second == std::string::npos ? std::string() : dump.substr(second + 1);
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

class ResizeTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartAt(100, 32);
  }
  void TearDown() override {
    EXPECT_EQ(LayerCount(), 0u) << "every layer leaves the stack with its screen";
    ScreenTest::TearDown();
  }

  // A fresh console and screen of that size, the clock running.
  void StartAt(int columns, int rows) {
    console().Resize(columns, rows);
    console().TakeResized();
    Screen() = ScreenState{};
    ResetScreen(columns, rows);
    ResetKeyReader();
    Screen().clockAllowed = true;
  }
  // The presented row as code page 437 bytes.
  std::string Shown(int y) {
    std::string row;
    for (int x = 1; x <= console().Columns(); ++x) row += char(console().CharAt(x, y));
    return row;
  }
  // A list of count items "Item n" in columns 3 to 40, rows 3 to 10.
  static void NumberedList(PickList& list, uint32_t& count) {
    list.left = 3;
    list.right = 40;
    list.firstRow = 3;
    list.lastRow = 10;
    list.count = &count;
    list.drawItem = [&list, &count](int row, int item) {
      ClearBox(list.left, row, list.right, row, 0x17);
      if (item <= int(count)) PutText(list.left, row, "Item " + std::to_string(item), 0x17);
    };
  }
  static void ClockOff() { config::Cfg().miscFlags &= ~config::kShowDateTime; }
  // Runs the screen until the keys run out; what the console shows then, with the attributes.
  std::string RunToEnd(const std::function<void()>& screen) {
    try {
      screen();
    } catch (const platform::KeysExhausted&) {
    }
    return console().Dump(true);
  }
  // The picture the screen shows when started at columns x rows, against the one it shows when started
  // at 100 x 32 and resized to columns x rows while it waits.
  std::pair<std::string, std::string> FreshAndResized(const std::function<void()>& screen, int columns, int rows) {
    StartAt(columns, rows);
    console().PushIdleSeconds(1);
    const std::string fresh = RunToEnd(screen);
    StartAt(100, 32);
    console().PushIdleSeconds(1);
    console().PushResize(columns, rows);
    console().PushIdleSeconds(1);
    const std::string resized = RunToEnd(screen);
    return {fresh, resized};
  }
};

TEST_F(ResizeTest, EveryLayerDrawsItselfAgainAtTheNewSize) {
  // The background and an error box on it.
  auto screen = [] {
    DrawBackground();
    ScreenLayer background(DrawBackground);
    ErrorBox("Something went wrong");
  };
  for (const auto& [columns, rows] : {std::pair{132, 50}, std::pair{80, 25}, std::pair{100, 40}}) {
    const auto [fresh, resized] = FreshAndResized(screen, columns, rows);
    EXPECT_EQ(FirstDifference(BelowRowOne(resized), BelowRowOne(fresh)), "") << columns << "x" << rows;
    // Row 1: the background with one clock, at the new right edge.
    EXPECT_EQ(console().CharAt(1, 1), 177);
    EXPECT_EQ(console().CharAt(columns, 1), 177);
    EXPECT_EQ(CountOf(console().Row(1), ":"), 2) << console().Row(1);
    EXPECT_EQ(console().CharAt(columns - 4, 1), ':');
  }
}

TEST_F(ResizeTest, ClosingADialogAfterANewSizePutsBackTheNewPicture) {
  ClockOff();
  DrawBackground();
  ScreenLayer background(DrawBackground);
  console().PushResize(132, 50);
  console().PushKey(kEnter);  // closes the error box
  console().PushIdleSeconds(1);
  RunToEnd([] {
    ErrorBox("Something went wrong");
    WaitKey(5);
  });
  const std::string shown = console().Dump(true);
  StartAt(132, 50);
  DrawBackground();
  PresentScreen();
  EXPECT_EQ(FirstDifference(shown, console().Dump(true)), "");

  // A picture saved outside a dialog before the new size is not copied back: the layers draw it.
  SavedScreen saved = SaveScreen();
  OpenWindow(10, 10, 30, 15, 0x70, 0x70, "over");
  RebuildScreen(80, 25);
  RestoreScreen(saved);
  PresentScreen();
  EXPECT_EQ(console().CharAt(1, 25), kFrameBottomLeft);
  EXPECT_EQ(CountOf(console().Dump(), "over"), 0);
}

TEST_F(ResizeTest, ADialogThatCannotDrawItselfKeepsItsCellsAndNotTheClock) {
  DrawBackground();
  ScreenLayer background(DrawBackground);
  DrawClock();
  // The clock changes under the dialog before the new size comes.
  console().PushIdleSeconds(2);
  console().PushResize(132, 50);
  console().PushIdleSeconds(1);
  RunToEnd([] {
    ScreenGuard guard;
    OpenWindow(10, 8, 40, 12, 0x4F, 0x4E, "Fixed");
    PutText(12, 10, "kept where it stood", 0x4F);
    ReadFullKey();
  });
  EXPECT_EQ(Shown(10).substr(11, 19), "kept where it stood");
  EXPECT_EQ(Shown(8).substr(21, 7), " Fixed ");
  EXPECT_EQ(console().AttrAt(12, 10), 0x4F);
  // The rest is the background at the new size, with the one clock at the new right edge.
  EXPECT_EQ(console().CharAt(1, 50), kFrameBottomLeft);
  EXPECT_EQ(console().CharAt(132, 50), kFrameBottomRight);
  EXPECT_EQ(CountOf(console().Row(1), ":"), 2) << console().Row(1);
  EXPECT_EQ(console().CharAt(132 - 4, 1), ':');
  for (int x = 90; x <= 99; ++x) EXPECT_EQ(console().CharAt(x, 1), 177) << "old clock cell " << x;
}

TEST_F(ResizeTest, PickListTakesItsNewAreaWithTheBarOnTheSameItem) {
  uint32_t count = 40;
  PickList list;
  NumberedList(list, count);
  list.layout = [](PickList& l) {
    l.right = Screen().columns - 2;
    l.lastRow = Screen().rows - 2;
  };
  // Item 28 on the last of the 28 rows at 100 x 32; 21 rows at 80 x 25; then 46 rows at 132 x 50, where
  // the scrolled list fills its rows with all 40 items.
  for (int i = 0; i < 27; ++i) console().PushExtended(scan::Down);
  console().PushResize(80, 25);
  console().PushIdleSeconds(1);
  RunToEnd([&] { RunPickList(list); });
  EXPECT_EQ(list.bar + list.top, 28);
  EXPECT_EQ(list.bar, 21);
  EXPECT_EQ(Shown(23).substr(2, 8), "Item 28 ");
  EXPECT_EQ(console().AttrAt(3, 23), list.barAttr);
  EXPECT_EQ(Shown(3).substr(2, 7), "Item 8 ");

  console().PushResize(132, 50);
  console().PushKey(kEnter);
  EXPECT_EQ(RunPickList(list), 28u);
  EXPECT_EQ(list.top, 0);
  EXPECT_EQ(Shown(30).substr(2, 8), "Item 28 ");
  EXPECT_EQ(console().AttrAt(3, 30), list.barAttr);
  EXPECT_EQ(Shown(42).substr(2, 8), "Item 40 ");
  EXPECT_EQ(Shown(43).substr(2, 8), "        ");
}

TEST_F(ResizeTest, RowsThatSelectInThePacketWaitUnderAWindowUntilTheListWaits) {
  uint32_t count = 5;
  PickList list;
  NumberedList(list, count);
  list.itemsSelectInPacket = true;
  AddPickListKey('x', 0, [&](PickList&) {
    ErrorBox("Over the list");
    return 0;
  }, list);
  console().PushKey('x');
  console().PushResize(132, 50);
  console().PushIdleSeconds(1);
  console().PushKey(kEnter);  // closes the box
  console().PushKey(kEnter);  // chooses
  console().RecordScreens(true);
  EXPECT_EQ(RunPickList(list), 1u);
  // At the key that closed the box the rows were blank and none was drawn while the box stood.
  const std::string& withBox = console().Screens()[1];
  EXPECT_EQ(CountOf(withBox, "Item"), 0) << withBox;
  EXPECT_NE(withBox.find("Over the list"), std::string::npos);
  // When the list waited again it drew them all.
  EXPECT_EQ(CountOf(console().Screens()[2], "Item"), 5);
}

TEST_F(ResizeTest, OnlyTheLastLayerIsOnTop) {
  ScreenLayer bottom;
  EXPECT_TRUE(bottom.OnTop());
  {
    ScreenGuard dialog;
    EXPECT_FALSE(bottom.OnTop());
    EXPECT_TRUE(dialog.OnTop());
    EXPECT_EQ(LayerCount(), 2u);
    dialog.Restore();
    EXPECT_TRUE(bottom.OnTop());
  }
  EXPECT_EQ(LayerCount(), 1u);
}

TEST_F(ResizeTest, FieldStaysWithItsTextAndCursorWhereItWasGiven) {
  DrawBackground();
  ScreenLayer background(DrawBackground);
  std::string text = "typed so far";
  console().PushResize(132, 50);
  console().PushIdleSeconds(1);
  RunToEnd([&] { EditLine(10, 5, 40, 20, text, 0, 0x1F, 0x17, 0x1E); });
  EXPECT_EQ(Shown(5).substr(9, 12), "typed so far");
  EXPECT_EQ(console().Cursor().x, 10);
  EXPECT_EQ(console().Cursor().y, 5);
  EXPECT_EQ(console().CharAt(1, 50), kFrameBottomLeft);
}

TEST_F(ResizeTest, TooSmallTerminalShowsANoticeAndTakesNoKeysUntilItGrows) {
  ClockOff();
  DrawBackground();
  ScreenLayer background(DrawBackground);
  uint32_t count = 3;
  PickList list;
  NumberedList(list, count);
  console().PushIdleSeconds(1);
  console().RecordScreens(true);
  RunToEnd([&] { RunPickList(list); });
  const std::string before = console().Dump();

  console().PushResize(70, 20);
  console().PushIdleSeconds(1);
  RunToEnd([&] { RunPickList(list); });
  EXPECT_NE(console().Dump().find("The terminal has 70 x 20 characters;"), std::string::npos) << console().Dump();
  EXPECT_NE(console().Dump().find("at least 80 x 25."), std::string::npos) << console().Dump();
  EXPECT_EQ(console().Cursor().shape, platform::CursorShape::Hidden);

  // Keys typed at the notice do nothing; grown again, the screen is as it was and takes keys.
  console().PushResize(60, 10);
  console().PushExtended(scan::Down);
  console().PushKey(kEsc);
  console().PushResize(100, 32);
  console().PushIdleSeconds(1);
  console().PushKey(kEnter);
  EXPECT_EQ(RunPickList(list), 1u);
  EXPECT_EQ(FirstDifference(console().Screens().back(), before), "");
}
