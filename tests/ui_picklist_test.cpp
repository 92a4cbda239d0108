#include <gtest/gtest.h>

#include "support/fixture.h"
#include "ui/input.h"
#include "ui/picklist.h"

using namespace ui;

class PickListTest : public testsupport::ScreenTest {
 protected:
  uint32_t count = 30;
  PickList list;
  void SetUp() override {
    ScreenTest::SetUp();
    list.left = 5;
    list.right = 30;
    list.firstRow = 3;
    list.lastRow = 12;  // 10 rows
    list.count = &count;
    list.barAttr = 0x70;
    list.normalAttr = 0x17;
    list.drawItem = [this](int row, int item) {
      ClearBox(list.left, row, list.right, row, 0x17);
      if (item <= int(count)) PutText(list.left, row, "Item " + std::to_string(item), 0x17);
    };
  }
};

TEST_F(PickListTest, MovesScrollAndPage) {
  const struct {
    std::vector<uint8_t> scans;
    int bar, top;
  } cases[] = {
      {{scan::Down}, 2, 0},
      {{scan::End}, 10, 20},
      {{scan::End, scan::Home}, 1, 0},
      {{scan::PgDn}, 10, 0},
      {{scan::PgDn, scan::PgDn}, 10, 9},  // the last row's item becomes the first
      {{scan::PgDn, scan::PgDn, scan::PgDn, scan::PgDn}, 10, 20},
      {{scan::Up}, 1, 0},
      {{scan::End, scan::PgUp}, 1, 20},
      {{scan::End, scan::PgUp, scan::PgUp}, 1, 11},
  };
  for (const auto& c : cases) {
    list.bar = 1;
    list.top = 0;
    for (uint8_t s : c.scans) Ext(s);
    Keys("\r");
    EXPECT_EQ(RunPickList(list), uint32_t(c.bar + c.top));
    EXPECT_EQ(list.bar, c.bar);
    EXPECT_EQ(list.top, c.top);
  }
}

TEST_F(PickListTest, DownAtTheLastRowScrollsOneItem) {
  list.bar = 10;
  Ext(scan::Down);
  Keys("\r");
  EXPECT_EQ(RunPickList(list), 11u);
  EXPECT_EQ(Row(3).substr(4, 6), "Item 2");
  EXPECT_EQ(Row(12).substr(4, 7), "Item 11");
  EXPECT_EQ(CellAttr(5, 12), 0x70);
  EXPECT_EQ(CellAttr(5, 11), 0x17);
}

TEST_F(PickListTest, EscapeGivesZeroAndEmptyListIgnoresMovement) {
  Keys("\x1b");
  EXPECT_EQ(RunPickList(list), 0u);
  count = 0;
  list.bar = 1;
  list.top = 0;
  Ext(scan::Down);
  Ext(scan::End);
  Ext(scan::PgDn);
  Keys("\r");
  EXPECT_EQ(RunPickList(list), 1u) << "Enter returns bar + top as set; callers check the count";
}

TEST_F(PickListTest, HandlersRunByKeyAndDeletingTheLastItemMovesTheBarUp) {
  int calls = 0;
  AddPickListKey('d', 0, [&](PickList&) { --count; return 1; }, list);
  AddPickListKey(0, scan::F1, [&](PickList&) { ++calls; return 0; }, list);
  AddPickListKey('D', 0, [&](PickList&) { ++calls; return 0; }, list);
  list.bar = 10;
  list.top = 20;  // on item 30, the last
  Keys("D");      // upper case matches the 'd' handler; the list changed, so later handlers do not run
  Ext(scan::F1);
  Keys("\r");
  EXPECT_EQ(RunPickList(list), 29u);
  EXPECT_EQ(list.bar, 9);
  EXPECT_EQ(calls, 1);

  AddPickListKey('x', 0, [&](PickList&) { count = 0; return 1; }, list);
  Keys("x");
  EXPECT_EQ(RunPickList(list), 0u) << "a list that became empty ends";
  FreePickListKeys(list);
  EXPECT_TRUE(list.keys.empty());
}
