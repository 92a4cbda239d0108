// The reader on a Blue Wave area: where it starts, what its header shows, moving between messages and
// leaving at the ends, the key table from readmsg.kbd, and the window when that file is missing.
#include <filesystem>

#include "config/colours.h"
#include "config/language.h"
#include "model/records.h"
#include "reader/readerloop.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using builders::BwMessage;
using config::ColourEntry;
using testsupport::BwMsg;
using testsupport::OneArea;
using testsupport::ReaderTest;
using testsupport::SampleBwPacket;
namespace scan = ui::scan;

std::vector<BwMessage> Messages(int n) {
  std::vector<BwMessage> messages;
  for (int i = 1; i <= n; ++i)
    messages.push_back(BwMsg("Sender " + std::to_string(i), "All", "Subject " + std::to_string(i), "Text\n"));
  return messages;
}

TEST_F(ReaderTest, StartsOnTheFirstUnreadMessage) {
  struct Case {
    int messages;
    int readBefore;  // messages 1..readBefore carry the Read flag
    uint32_t bar, top;
    const char* place;
  } cases[] = {
      {45, 0, 1, 0, "1/45  #1"},
      {45, 2, 3, 0, "3/45  #3"},
      {45, 20, 21, 0, "21/45  #21"},
      {45, 39, 21, 19, "40/45  #40"},
      {45, 45, 1, 0, "1/45  #1"},  // everything read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readBefore);
    OpenCurrent(OneArea(Messages(c.messages)));
    for (int n = 1; n <= c.readBefore; ++n) SetFlags("1", uint32_t(n), model::kMsgRead);
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(reader::Reader().bar, c.bar);
    EXPECT_EQ(reader::Reader().top, c.top);
    EXPECT_EQ(ShownAt(8, 2, std::string(c.place).size()), c.place);
    Current().Close();
    model::CurrentPacket().reset();
  }
}

// Messages 101 to 103 where 103 answers 102 and 101 is answered by 103.
builders::BwPacket Thread() {
  builders::BwPacket p = SampleBwPacket();
  auto& m = p.areas[0].messages;
  m[1].number = 102;
  m[2].number = 103;
  return p;
}

TEST_F(ReaderTest, HeaderShowsTheMessageFields) {
  OpenCurrent(Thread());
  SetFlags("1", 1, model::kMsgPersonal | model::kMarkSave);
  EXPECT_FALSE(Read(1));
  EXPECT_NE(Shown(1).find(" Main Board "), std::string::npos) << Shown(1);
  EXPECT_EQ(Shown(2).substr(0, 7), config::GetLanguageText(73));
  EXPECT_EQ(ShownAt(8, 2, 11), "1/3  #101  ");
  EXPECT_EQ(ShownAt(27, 2, 3), "Pvt");
  EXPECT_EQ(ShownAt(8, 3, 16), "Marta Lindqvist ");
  EXPECT_EQ(ShownAt(59, 3, 18), "10 Mar 24 09:15:00");
  EXPECT_EQ(ShownAt(8, 4, 10), "Demo User ");
  EXPECT_EQ(ShownAt(8, 5, 8), "Welcome ");
  EXPECT_EQ(ShownAt(53, 2, 26), "Read Replied Saved Printed");
  EXPECT_EQ(ShownAt(59, 4, 20), "Reply Save Print Del");
  // The header is drawn before the message counts as read; the Save mark is set.
  EXPECT_EQ(ShownAttr(53, 2), config::GetColour(ColourEntry::ReaderFlagClear));
  EXPECT_EQ(ShownAttr(65, 4), config::GetColour(ColourEntry::ReaderMarkSet));
  EXPECT_EQ(ShownAttr(59, 4), config::GetColour(ColourEntry::ReaderMarkClear));
  // Row 6: the line count at the right end and the reply to this message (number 103, position 3).
  EXPECT_EQ(ShownAt(68, 6, 12), "[Lines    2]");
  EXPECT_NE(Shown(6).find(" Reply #3 "), std::string::npos) << Shown(6);
  EXPECT_EQ(ShownAt(1, 7, 16), "Hello Demo User,");
  EXPECT_EQ(Flags("1", 1) & model::kMsgRead, model::kMsgRead);
}

TEST_F(ReaderTest, ThreadTargetsAreShownInViewOrder) {
  OpenCurrent(Thread());
  Ext(scan::Right);
  Ext(scan::Right);
  Key('[');  // "See previous message in thread"
  console().RecordScreens(true);
  EXPECT_FALSE(Read(1));
  const std::string third = console().Screens().at(2);
  EXPECT_NE(third.find(config::GetLanguageText(73) + std::string("3/3  #103")), std::string::npos) << third;
  EXPECT_NE(third.find(" Original #2 "), std::string::npos) << third;
  EXPECT_EQ(ShownAt(8, 2, 9), "2/3  #102");
  EXPECT_EQ(reader::Reader().bar, 1u);
  EXPECT_EQ(reader::Reader().top, 1u);
}

TEST_F(ReaderTest, NetmailSenderShowsTheAddressWithThePoint) {
  struct Case {
    const char* text;
    const char* address;
  } cases[] = {
      {"\x01MSGID: 2:201/7.3 1234abcd\nHi\n", ", 2:201/7.3"},
      {"\x01INTL 2:201/1 2:201/7.9\nHi\n", ", 2:201/7.9"},
      {"\x01" "FMPT 5\n\x01MSGID: 2:201/7.3 1234abcd\nHi\n", ", 2:201/7.5"},
      {"Hi\n", ", 2:201/7.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    BwMessage m = BwMsg("Marta Lindqvist", "Demo User", "Net", c.text);
    m.origZone = 2, m.origNet = 201, m.origNode = 7;
    OpenCurrent(OneArea({m}, builders::kBwAreaActive | builders::kBwAreaEcho | builders::kBwAreaNetmail));
    EXPECT_FALSE(Read(1));
    const std::string expected = std::string("Marta Lindqvist") + c.address;
    EXPECT_EQ(ShownAt(8, 3, expected.size()), expected);
    Current().Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(ReaderTest, NextAndPreviousLeaveAtTheEnds) {
  OpenCurrent(OneArea(Messages(3)));
  // Previous on the first message ends the reader.
  Ext(scan::Left);
  EXPECT_TRUE(Read(1));
  // Next moves on and ends after the last one, even with the title scan preference on.
  SetReadPreferences(true, 0);
  Key(ui::kEnter);  // the title scan comes first: read the highlighted message
  Ext(scan::Right);
  Ext(scan::Right);
  Ext(scan::Right);
  EXPECT_TRUE(Read(1));
  EXPECT_EQ(reader::Reader().Position(), 3u);
  // Quit, by contrast, goes back to the title scan.
  Key(ui::kEnter);
  Key('Q');
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(Shown(2).substr(2, 7), config::GetLanguageText(69));
}

TEST_F(ReaderTest, QuitEndsTheReaderWithoutTheTitleScanPreference) {
  OpenCurrent(OneArea(Messages(3)));
  config::Cfg().justifyMode = 2;
  Key(ui::kEsc);
  EXPECT_TRUE(Read(1));
  // Whatever the reformatting toggle did, the setting is back as it was.
  EXPECT_EQ(config::Cfg().justifyMode, 2);
  EXPECT_FALSE(model::HeaderTable().valid);
}

TEST_F(ReaderTest, KeysRunTheCommandOfTheirFirstRecord) {
  using C = ui::ReaderCommand;
  ASSERT_TRUE(ui::WriteKeyBindings({{'n', 0, uint8_t(C::NextMessage)},
                                    {'N', 0, uint8_t(C::PreviousMessage)},
                                    {'p', 0, uint8_t(C::PreviousMessage)},
                                    {'z', 0, 0},
                                    {'y', 0, 52},
                                    {0, scan::F2, uint8_t(C::LastMessage)},
                                    {0, scan::Delete, uint8_t(C::ToggleDelMark)}},
                                   ui::kKeyFileName));
  OpenCurrent(OneArea(Messages(5)));
  struct Step {
    ui::Key key;
    const char* place;
  } steps[] = {
      {{'N', 0}, "2/5"},         // the first record of "n" wins, whatever the letter case
      {{'n', 0}, "3/5"},
      {{'P', 0}, "2/5"},
      {{'z', 0}, "2/5"},         // command 0 and 52 do nothing
      {{'y', 0}, "2/5"},
      {{'q', 0}, "2/5"},         // unbound
      {{0, scan::F2}, "5/5"},
      {{0, scan::Left}, "5/5"},  // bound only in the shipped table
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.place);
    if (s.key.ch)
      Key(s.key.ch);
    else
      Ext(s.key.scan);
  }
  // Replay: check the place after each key through the recorded screens.
  console().RecordScreens(true);
  EXPECT_FALSE(Read(1));
  const auto& screens = console().Screens();
  ASSERT_EQ(screens.size(), std::size(steps));
  for (size_t i = 1; i < screens.size(); ++i)
    EXPECT_NE(screens[i].find(config::GetLanguageText(73) + std::string(steps[i - 1].place)), std::string::npos) << i;
  EXPECT_EQ(ShownAt(8, 2, 3), "5/5");
}

TEST_F(ReaderTest, DelMarkMovesOnAndLeavesAtTheLastMessage) {
  OpenCurrent(OneArea(Messages(2)));
  Ext(scan::Delete);
  Ext(scan::Delete);
  EXPECT_TRUE(Read(1));
  EXPECT_EQ(Flags("1", 1) & model::kMarkDelete, model::kMarkDelete);
  EXPECT_EQ(Flags("1", 2) & model::kMarkDelete, model::kMarkDelete);
}

TEST_F(ReaderTest, MissingKeyFileShowsTheWindowAndTheTitleScan) {
  std::filesystem::remove(ui::kKeyFileName);
  OpenCurrent(OneArea(Messages(2)));
  console().RecordScreens(true);
  Key(' ');  // dismisses the window
  EXPECT_FALSE(Read(1));
  EXPECT_TRUE(console().SawText("Keyboard configuration file 'readmsg.kbd' not found!"));
  EXPECT_TRUE(console().SawText("Create it from Corvalind's setup!"));
  // The title scan still works: its list shows both messages.
  EXPECT_EQ(Shown(4).substr(2, 7), "      1");
  EXPECT_EQ(Shown(5).substr(2, 7), "      2");
  // Enter tries to read again, which needs the file: the window once more.
  Key(ui::kEnter);
  Key(' ');
  console().RecordScreens(false);
  EXPECT_FALSE(Read(1));
}

TEST_F(ReaderTest, NextPassesOverFilteredMessagesAndLeavingSearchModeRestores) {
  OpenCurrent(OneArea(Messages(10)));
  // The state a search inside the view leaves: matches at 3 and 7, search started from position 5.
  reader::ReaderState& r = reader::Reader();
  r.view = 1;
  r.areaIndex = 1;
  r.count = 10;
  r.order = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  r.keys = ui::DefaultKeyBindings();
  r.searchMode = true;
  r.barBeforeSearch = 5;
  r.topBeforeSearch = 0;
  for (uint32_t n = 1; n <= 10; ++n)
    if (n != 3 && n != 7) SetFlags("1", n, model::kMsgFiltered);
  r.bar = 3;
  ASSERT_EQ(reader::ShowMessage(reader::ReaderAction::Show), reader::ReaderAction::Wait);
  EXPECT_EQ(reader::HandleReaderKey({0, scan::Right}), reader::ReaderAction::ShowForward);
  EXPECT_EQ(reader::ShowMessage(reader::ReaderAction::ShowForward), reader::ReaderAction::Wait);
  EXPECT_EQ(r.Position(), 7u);
  EXPECT_EQ(reader::HandleReaderKey({0, scan::Right}), reader::ReaderAction::ShowForward);
  EXPECT_EQ(reader::ShowMessage(reader::ReaderAction::ShowForward), reader::ReaderAction::LeaveAtEnd);
  Key(' ');  // dismisses the notice
  EXPECT_EQ(reader::LeaveMessage(reader::ReaderAction::LeaveAtEnd), reader::ReaderAction::Show);
  EXPECT_FALSE(r.searchMode);
  EXPECT_EQ(r.Position(), 5u);
  for (uint32_t n = 1; n <= 10; ++n) EXPECT_EQ(Flags("1", n) & model::kMsgFiltered, 0) << n;
}

}  // namespace
