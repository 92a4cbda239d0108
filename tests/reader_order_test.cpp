// The order of an area's messages in the reader (by subject, sender or addressee) and the moves between
// the threads of that order.
#include "config/translation.h"
#include "reader/sorting.h"
#include "reader/threads.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::BwMsg;
using testsupport::OneArea;
using testsupport::ReaderTest;
namespace scan = ui::scan;

// Five messages whose fields sort differently by each key.
builders::BwPacket FiveMessages() {
  return OneArea({BwMsg("olli", "Zed", "beta", "1\n"), BwMsg("Anna", "amy", "Alpha", "2\n"),
                  BwMsg("Olli", "Bob", "alpha", "3\n"), BwMsg("Jonas", "amy", "Gamma", "4\n"),
                  BwMsg("anna", "Cid", "beta", "5\n")});
}

TEST_F(ReaderTest, SortingOrdersByTheFieldUpperCasedThenByNumber) {
  struct Case {
    int sortKey;
    std::vector<uint32_t> order;
  } cases[] = {
      {0, {1, 2, 3, 4, 5}},
      {1, {2, 3, 1, 5, 4}},  // ALPHA ALPHA BETA BETA GAMMA
      {2, {2, 5, 4, 1, 3}},  // ANNA ANNA JONAS OLLI OLLI
      {3, {2, 4, 3, 5, 1}},  // AMY AMY BOB CID ZED
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sortKey);
    SetReadPreferences(true, c.sortKey);
    OpenCurrent(FiveMessages());
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(reader::Reader().sortKey, c.sortKey);
    // The title scan lists the messages in that order.
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(Shown(4 + row).substr(2, 7), "      " + std::to_string(c.order[size_t(row)])) << row;
    Current().Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(ReaderTest, SortingComparesThroughTheInboundTable) {
  OpenCurrent(OneArea({BwMsg("A", "B", "b", "1\n"), BwMsg("A", "B", "a", "2\n"), BwMsg("A", "B", "c", "3\n")}));
  ASSERT_TRUE(Current().SelectArea("1"));
  // A table that swaps "a" and "c" reverses their places.
  config::TranslationTable& in = config::InboundTable();
  config::SetIdentity(in);
  in.map['a'] = 'c';
  in.map['c'] = 'a';
  std::vector<uint32_t> order = {1, 2, 3};
  reader::SortMessages(Current(), order, reader::kBySubject);
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 1, 2}));
}

TEST(ReaderThreads, MovesFindTheNeighbouringThreads) {
  const std::vector<std::string> fields = {"", "A", "A", "B", "B", "B", "C"};  // positions 1..6
  auto field = [&](uint32_t p) { return fields.at(p); };
  struct Case {
    uint32_t current, next, previous;
  } cases[] = {
      {1, 3, 1},  // previous: nothing different back to position 2 gives the first message
      {2, 3, 1},
      {3, 6, 2},  // previous takes the nearest position whose field differs
      {5, 6, 2},
      {6, 0, 5},  // no thread after the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader::NextThreadPosition(c.current, 6, field), c.next) << c.current;
    EXPECT_EQ(reader::PreviousThreadPosition(c.current, field), c.previous) << c.current;
  }
}

TEST_F(ReaderTest, ThreadCommandsFollowTheSortKey) {
  struct Case {
    int sortKey;
    std::vector<uint8_t> keys;  // 9 Tab, 15 Shift-Tab (scan)
    const char* place;
  } cases[] = {
      {1, {ui::kTab}, "3/5"},              // ALPHA ALPHA | BETA
      {1, {ui::kTab, ui::kTab}, "5/5"},    // | GAMMA
      {1, {ui::kTab, ui::kTab, ui::kTab}, "5/5"},  // no thread after: the last message
      {1, {ui::kTab, ui::kTab, 0}, "4/5"}, // back: the nearest position with another subject
      {0, {ui::kTab}, "1/5"},              // not sorted: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    SetReadPreferences(false, c.sortKey);
    OpenCurrent(FiveMessages());
    for (uint8_t k : c.keys) {
      if (k)
        Key(k);
      else
        Ext(scan::ShiftTab);
    }
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(ShownAt(8, 2, 3), c.place);
    EXPECT_EQ(reader::Reader().bar, 1u);
    Current().Close();
    model::CurrentPacket().reset();
  }
}

}  // namespace
