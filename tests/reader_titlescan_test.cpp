// The title scan: one row per message with its number, names, subject and flag columns, its keys, and
// Enter as the way into reading; and the index views gathered across areas.
#include "config/colours.h"
#include "config/language.h"
#include "reader/indexfile.h"
#include "reader/titlescan.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using config::ColourEntry;
using testsupport::BwMsg;
using testsupport::OneArea;
using testsupport::ReaderTest;
using testsupport::SampleBwPacket;
namespace scan = ui::scan;

builders::BwPacket ListPacket() {
  builders::BwPacket p = OneArea({BwMsg("Marta Lindqvist", "Demo User", "Welcome to the board", "1\n"),
                                  BwMsg("Olli Rantanen", "All", "Maintenance", "2\n"),
                                  BwMsg("demo user", "All", "My first message", "3\n")});
  p.areas[0].messages[0].attributes = 0x0001;  // private
  p.areas[0].messages[0].number = 101;
  return p;
}

class TitleScanTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    SetReadPreferences(true, 0);  // the reader opens on the list
  }
  std::string FlagColumns(int row) { return Shown(row).substr(71, 7); }
};

TEST_F(TitleScanTest, ListsEveryMessageWithItsColumns) {
  OpenCurrent(ListPacket());
  SetFlags("1", 1, model::kMsgPersonal | model::kMsgRead | model::kMsgReplied | model::kMarkSave | model::kMarkDelete);
  SetFlags("1", 3, model::kMarkReply | model::kMarkPrint);
  EXPECT_FALSE(Read(1));
  EXPECT_NE(Shown(1).find(" Main Board "), std::string::npos);
  EXPECT_EQ(Shown(2).substr(2, 7), config::GetLanguageText(69));
  EXPECT_EQ(Shown(2).substr(10, 4), config::GetLanguageText(70));
  EXPECT_EQ(Shown(2).substr(25, 2), config::GetLanguageText(71));
  EXPECT_EQ(Shown(2).substr(40, 7), config::GetLanguageText(72));
  // w = 29 and h = 14 on 80 columns: from at 11, to at 26 (14 each), subject at 41.
  EXPECT_EQ(Shown(4).substr(2, 7), "    101");
  EXPECT_EQ(Shown(4).substr(10, 15), "Marta Lindqvis ");
  EXPECT_EQ(Shown(4).substr(25, 10), "Demo User ");
  EXPECT_EQ(Shown(4).substr(40, 21), "Welcome to the board ");
  EXPECT_EQ(Shown(5).substr(2, 7), "      2");
  EXPECT_EQ(Shown(6).substr(10, 10), "demo user ");
  const std::string dot(1, char(250));
  EXPECT_EQ(FlagColumns(4), std::string("\x0F~S") + dot + dot + "D" + char(158));
  EXPECT_EQ(FlagColumns(5), dot + dot + dot + dot + dot + dot + dot);
  EXPECT_EQ(FlagColumns(6), dot + dot + dot + "RP" + dot + dot);
  // The bar is on the first unread message; the others show their fields' colours.
  EXPECT_EQ(ShownAttr(3, 5), config::GetColour(ColourEntry::ListBar));
  EXPECT_EQ(ShownAttr(3, 4), config::GetColour(ColourEntry::ListRow));
  EXPECT_EQ(ShownAttr(11, 4), config::GetColour(ColourEntry::ListFrom));
  EXPECT_EQ(ShownAttr(26, 4), config::GetColour(ColourEntry::ListToUser));  // to the user: the personal flag
  EXPECT_EQ(ShownAttr(41, 4), config::GetColour(ColourEntry::ListSubject));
  EXPECT_EQ(ShownAttr(72, 4), config::GetColour(ColourEntry::ListFlags));
  EXPECT_EQ(ShownAttr(11, 6), config::GetColour(ColourEntry::ListFromUser));  // from the user, whatever the letter case
  EXPECT_EQ(ShownAttr(26, 6), config::GetColour(ColourEntry::ListTo));
}

TEST_F(TitleScanTest, PersonalAddresseeIsHighlighted) {
  OpenCurrent(ListPacket());
  Ext(scan::Down);  // the bar off the first row
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(ShownAttr(26, 4), config::GetColour(ColourEntry::ListToUser));
}

TEST_F(TitleScanTest, EnterReadsTheHighlightedMessageAndEscLeaves) {
  OpenCurrent(ListPacket());
  Ext(scan::Down);
  Ext(scan::Down);
  Key(ui::kEnter);
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(ShownAt(8, 2, 7), "3/3  #3");
  EXPECT_EQ(ShownAt(8, 3, 9), "demo user");
  // Quit goes back to the list on the same message; Esc there ends the reader.
  Key('Q');
  Key(ui::kEsc);
  EXPECT_TRUE(Read(1));
}

TEST_F(TitleScanTest, ToggleKeysChangeTheHighlightedRow) {
  OpenCurrent(ListPacket());
  Ext(scan::Down);
  Key('*');
  Key(18);  // Ctrl-R
  EXPECT_FALSE(Read(1));
  const std::string dot(1, char(250));
  EXPECT_EQ(FlagColumns(5), std::string("\x0F") + dot + dot + "R" + dot + dot + dot);
  EXPECT_EQ(ShownAttr(3, 5), config::GetColour(ColourEntry::ListBar));
  EXPECT_EQ(Flags("1", 2), model::kMsgRead | model::kMarkReply);
}

TEST_F(TitleScanTest, ThreadKeysNeedASortedView) {
  OpenCurrent(ListPacket());
  console().RecordScreens(true);
  Key(ui::kTab);
  Key(' ');  // dismisses the error
  EXPECT_FALSE(Read(1));
  EXPECT_TRUE(console().SawText("Messages are not sorted"));
}

TEST_F(TitleScanTest, TabMovesToTheNextSubjectOnTheFirstRow) {
  SetReadPreferences(true, 1);
  OpenCurrent(OneArea({BwMsg("A", "B", "alpha", "1\n"), BwMsg("A", "B", "Alpha", "2\n"),
                       BwMsg("A", "B", "beta", "3\n"), BwMsg("A", "B", "gamma", "4\n")}));
  Key(ui::kTab);
  EXPECT_FALSE(Read(1));
  // "alpha" and "Alpha" are one thread: the bar goes to "beta", scrolled to the first row.
  EXPECT_EQ(Shown(4).substr(40, 4), "beta");
  EXPECT_EQ(ShownAttr(3, 4), config::GetColour(ColourEntry::ListBar));
  // Back from "beta": the nearest position before it with another subject.
  Key(ui::kTab);
  Ext(scan::ShiftTab);
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(Shown(4).substr(40, 5), "Alpha");
  EXPECT_EQ(Shown(5).substr(40, 5), "beta ");
}

TEST_F(TitleScanTest, IndexViewListsAreaTagsAndReadsAcrossAreas) {
  OpenCurrent(SampleBwPacket());
  // The personal list as the scan would leave it: message 1 of MAIN and message 2 of C_ECHO.
  reader::IndexFileState& index = reader::IndexFile();
  index.path = Work("cor_pers.idx");
  ASSERT_TRUE(index.file.Open(index.path, "w+b"));
  for (auto [area, message] : {std::pair{1u, 1u}, std::pair{3u, 2u}}) {
    reader::IndexRecord record{};
    record.area = area;
    record.message = message;
    ASSERT_TRUE(Current().SelectArea(reader::AreaNumberOf(area).c_str()));
    ASSERT_TRUE(Current().SelectMessage(message));
    record.header = model::CurrentHeader();
    ASSERT_TRUE(index.file.Write(&record, sizeof record));
  }
  index.file.Flush();
  EXPECT_FALSE(Read(reader::kPersonalView));
  EXPECT_NE(Shown(1).find(config::GetLanguageText(64)), std::string::npos) << Shown(1);
  EXPECT_EQ(Shown(2).substr(2, 4), config::GetLanguageText(68));
  EXPECT_EQ(Shown(4).substr(2, 4), "MAIN");
  EXPECT_EQ(Shown(5).substr(2, 6), "C_ECHO");
  Ext(scan::Down);
  Key(ui::kEnter);
  EXPECT_FALSE(Read(reader::kPersonalView));
  EXPECT_EQ(ShownAt(8, 2, 3), "2/2");
  EXPECT_EQ(ShownAt(8, 3, 13), "Anna Virtanen");
  EXPECT_EQ(reader::Reader().areaTag, "C_ECHO");
  EXPECT_EQ(Flags("3", 2) & model::kMsgRead, model::kMsgRead);
  index.file.Close();
}

}  // namespace
