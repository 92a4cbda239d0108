// The area list on built Blue Wave packets, through the headless console: rows and counts, the unread
// moves, the bar placed after a choice, the empty-area question, the areas-with-messages preference and
// the purge from the list.
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/records.h"
#include "packets/packetmenu.h"
#include "reader/arealist.h"
#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwArea;
using builders::BwPacket;
using config::ColourEntry;
using testsupport::BwMsg;

// A key as the console delivers it: a character, or 0 and a scan code.
struct K {
  uint8_t ch;
  uint8_t scan = 0;
};
const K kTab{ui::kTab}, kShiftTab{0, ui::scan::ShiftTab}, kAltTab{0, ui::scan::AltTab}, kDown{0, ui::scan::Down},
    kUp{0, ui::scan::Up}, kEnter{ui::kEnter}, kEsc{ui::kEsc}, kAltD{0, 32};

constexpr int kFirstListRow = 6, kLastListRow = 23;

BwArea Area(const std::string& number, const std::string& title, int messages) {
  BwArea area{number, "TAG" + number, title, builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  for (int i = 1; i <= messages; ++i)
    area.messages.push_back(BwMsg("Sender", i == 1 ? "Demo User" : "All", "Subject", "Text\n"));
  return area;
}

class AreaListTest : public testsupport::BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    config::ResetTranslationTables();
    // Distinct colours, so every column's colour entry can be told apart.
    for (int n = int(ColourEntry::AreaListRead); n <= int(ColourEntry::AreaListBar); ++n)
      config::SetColour(ColourEntry(n), uint8_t(0x11 + n - int(ColourEntry::AreaListRead)));
    SetReadPreferences(false, false);
  }
  void TearDown() override {
    if (model::CurrentPacket()) model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
    BlueWaveTest::TearDown();
  }

  static void SetReadPreferences(bool onlyAreasWithMessages, bool autoAdvance) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    uint16_t flags = r.readFlags & ~(config::kPrefOnlyAreasWithMessages | config::kPrefAutoAreaAdvance |
                                     config::kPrefPersonalScan);
    if (onlyAreasWithMessages) flags |= config::kPrefOnlyAreasWithMessages;
    if (autoAdvance) flags |= config::kPrefAutoAreaAdvance;
    r.readFlags = flags;
    config::SavePreferences(1, "", "", r);
    config::ResetPreferences();
  }

  void OpenCurrent(const BwPacket& p) {
    ASSERT_EQ(Open(p), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
  }
  model::MailPacket& Current() { return *model::CurrentPacket(); }

  // Marks every message of the areas read.
  void MarkRead(const std::vector<std::string>& areas) {
    for (const std::string& number : areas) {
      ASSERT_TRUE(Current().SelectArea(number.c_str())) << number;
      for (uint32_t n = 1; n <= Current().GetMessageCount(number.c_str()); ++n)
        Current().SetMessageFlags(n, Current().GetMessageFlags(n) | model::kMsgRead);
    }
  }

  void Push(const std::vector<K>& keys) {
    for (const K& k : keys) {
      if (k.ch)
        Key(k.ch);
      else
        Ext(k.scan);
    }
  }

  // Runs the area list on the keys; true when it was still waiting for a key when they ran out.
  bool RunList(const std::vector<K>& keys = {}) {
    Push(keys);
    try {
      reader::AreaList();
    } catch (const platform::KeysExhausted&) {
      return true;
    }
    return false;
  }

  // A row as last presented, in the program's own characters.
  std::string Shown(int y) {
    std::string out;
    for (int x = 1; x <= 80; ++x) out += char(console().CharAt(x, y));
    return out;
  }
  bool ShownAnywhere(const std::string& text) {
    for (int y = 1; y <= 25; ++y)
      if (Shown(y).find(text) != std::string::npos) return true;
    return false;
  }
  // The list row carrying the bar, 0 when none does.
  int BarRow() {
    for (int y = kFirstListRow; y <= kLastListRow; ++y)
      if (console().AttrAt(5, y) == config::GetColour(ColourEntry::AreaListBar)) return y;
    return 0;
  }
  // The area number shown on a list row (columns 4 to 9).
  std::string NumberOn(int y) {
    std::string cells = Shown(y).substr(3, 6);
    return cells.substr(cells.find_first_not_of(' ') == std::string::npos ? cells.size()
                                                                           : cells.find_first_not_of(' '));
  }
  std::string BarArea() {
    int y = BarRow();
    return y ? NumberOn(y) : "";
  }
};

// Columns 4 to 77 of a row with the texts placed at their columns.
std::string ListRow(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row(74, ' ');
  for (const auto& [column, text] : texts) row.replace(size_t(column - 4), text.size(), text);
  return row;
}
const std::string kDot(1, char(250));

TEST_F(AreaListTest, RowsShowNumberTitleAndTheThreeCounts) {
  BwPacket p;
  p.areas = {Area("1", "Main Board", 3), Area("2", "Local Chat", 0),
             Area("12345", "A title of exactly forty-nine characters, cut off", 2)};
  OpenCurrent(p);
  ASSERT_TRUE(Current().SelectArea("1"));
  Current().SetMessageFlags(2, model::kMsgRead);
  MarkRead({"12345"});

  ASSERT_TRUE(RunList({kDown}));
  EXPECT_NE(Shown(3).find(" Message areas "), std::string::npos);
  const std::string areaHeading = config::GetLanguageText(62), countHeading = config::GetLanguageText(63);
  EXPECT_EQ(Shown(4).substr(4, areaHeading.size()), areaHeading);
  EXPECT_EQ(Shown(4).substr(57, countHeading.size()), countHeading);
  EXPECT_NE(Shown(24).find(std::string(" ") + config::GetLanguageText(322) + " "), std::string::npos);

  EXPECT_EQ(Shown(6).substr(3, 74), ListRow({{9, "1"}, {11, "Main Board"}, {62, "3"}, {68, "1"}, {76, "2"}}));
  EXPECT_EQ(Shown(7).substr(3, 74), ListRow({{9, "2"}, {11, "Local Chat"}, {62, kDot}, {68, kDot}, {76, kDot}}));
  EXPECT_EQ(Shown(8).substr(3, 74),
            ListRow({{5, "12345"}, {11, "A title of exactly forty-nine characters, cut "}, {62, "2"}, {68, "1"},
                     {76, kDot}}));
  EXPECT_EQ(Shown(9).substr(3, 74), std::string(74, ' '));

  // An area with unread mail in its own colours; the others all in the read colour.
  const auto attr = [&](int x, int y) { return console().AttrAt(x, y); };
  using config::GetColour;
  EXPECT_EQ(attr(4, 6), GetColour(ColourEntry::AreaListNumber));
  EXPECT_EQ(attr(9, 6), GetColour(ColourEntry::AreaListNumber));
  EXPECT_EQ(attr(11, 6), GetColour(ColourEntry::AreaListName));
  EXPECT_EQ(attr(62, 6), GetColour(ColourEntry::AreaListTotal));
  EXPECT_EQ(attr(68, 6), GetColour(ColourEntry::AreaListPersonal));
  EXPECT_EQ(attr(76, 6), GetColour(ColourEntry::AreaListUnread));
  EXPECT_EQ(BarRow(), 7);
  for (int x : {9, 11, 62, 68, 76}) EXPECT_EQ(attr(x, 8), GetColour(ColourEntry::AreaListRead)) << x;
}

TEST_F(AreaListTest, OnlyAreasWithMessages) {
  SetReadPreferences(true, false);
  OpenCurrent(testsupport::SampleBwPacket());
  ASSERT_TRUE(RunList());
  EXPECT_EQ(NumberOn(6), "1");
  EXPECT_EQ(NumberOn(7), "3");
  EXPECT_EQ(Shown(8).substr(3, 74), std::string(74, ' '));
  EXPECT_EQ(BarArea(), "1");
}

TEST_F(AreaListTest, NothingToShowGivesTheErrorInsteadOfTheList) {
  SetReadPreferences(true, false);
  BwPacket p;
  p.areas = {Area("1", "Quiet", 0), Area("2", "Silent", 0)};
  OpenCurrent(p);
  console().RecordScreens(true);
  EXPECT_FALSE(RunList({kEnter}));  // the error window takes the key, and the list never opens
  EXPECT_TRUE(console().SawText(config::GetLanguageText(22)));
  EXPECT_FALSE(console().SawText("Message areas"));
}

TEST_F(AreaListTest, TabAndShiftTabMoveBetweenAreasWithUnreadMail) {
  // 25 areas of one message each; only 3, 5 and 22 hold unread mail. 18 rows are visible.
  BwPacket p;
  std::vector<std::string> read;
  for (int n = 1; n <= 25; ++n) {
    p.areas.push_back(Area(std::to_string(n), "Area " + std::to_string(n), 1));
    if (n != 3 && n != 5 && n != 22) read.push_back(std::to_string(n));
  }
  struct Case {
    const char* name;
    std::vector<K> keys;
    std::string area;
    int row;
  } cases[] = {
      {"first Tab", {kTab}, "3", 8},
      {"second Tab", {kTab, kTab}, "5", 10},
      {"Tab scrolls the list", {kTab, kTab, kTab}, "22", 23},
      {"no unread area below", {kTab, kTab, kTab, kTab}, "22", 23},
      {"Shift-Tab", {kTab, kTab, kShiftTab}, "3", 8},
      {"Shift-Tab with none above", {kTab, kShiftTab}, "1", 6},
      {"Alt-Tab from a scrolled list", {kTab, kTab, kTab, kAltTab}, "5", 6},
      {"Shift-Tab scrolls back", {kTab, kTab, kTab, kAltTab, kShiftTab}, "3", 6},
      {"to the very top", {kTab, kTab, kTab, kAltTab, kShiftTab, kShiftTab}, "1", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Work("MYBBS.xti"));
    OpenCurrent(p);
    MarkRead(read);
    ASSERT_TRUE(RunList(c.keys));
    EXPECT_EQ(BarArea(), c.area);
    EXPECT_EQ(BarRow(), c.row);
    model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(AreaListTest, TheBarAfterAChoice) {
  // Areas 3 and 5 hold unread mail; 2, 4 and 6 are empty (choosing one asks the question, answered no);
  // 1 and 7 are read.
  BwPacket p;
  p.areas = {Area("1", "One", 1),  Area("2", "Two", 0), Area("3", "Three", 1), Area("4", "Four", 0),
             Area("5", "Five", 1), Area("6", "Six", 0), Area("7", "Seven", 1)};
  const K no{'n'};
  struct Case {
    const char* name;
    bool autoAdvance;
    std::vector<K> keys;
    std::string area;
  } cases[] = {
      {"advancing starts on the first unread area", true, {}, "3"},
      {"advancing from 2 finds 3", true, {kUp, kEnter, no}, "3"},
      {"advancing from 4 finds 5", true, {kDown, kEnter, no}, "5"},
      {"none below 6: one row further", true, {kDown, kDown, kDown, kEnter, no}, "7"},
      {"without advancing the list starts on the first area", false, {}, "1"},
      {"without advancing the bar stays", false, {kDown, kEnter, no}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetReadPreferences(false, c.autoAdvance);
    std::filesystem::remove(Work("MYBBS.xti"));
    OpenCurrent(p);
    MarkRead({"1", "7"});
    ASSERT_TRUE(RunList(c.keys));
    EXPECT_FALSE(ShownAnywhere(config::GetLanguageText(83)));
    EXPECT_EQ(BarArea(), c.area);
    model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(AreaListTest, TheEmptyAreaQuestion) {
  BwPacket p;
  p.areas = {Area("1", "One", 1), Area("2", "Empty", 0)};
  OpenCurrent(p);
  struct Case {
    std::vector<K> answer;
    bool stillAsking;
  } cases[] = {
      {{kEnter}, false}, {{kEsc}, false},       {{{'n'}}, false},    {{{'N'}}, false},
      {{{'y'}}, false},  {{{'Y'}}, false},      {{{'x'}}, true},     {{{' '}}, true},
      {{kDown}, true},   {{{'x'}, kDown, {'N'}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.answer[0].ch) << "/" << int(c.answer[0].scan));
    std::vector<K> keys = {kDown, kEnter};
    keys.insert(keys.end(), c.answer.begin(), c.answer.end());
    ASSERT_TRUE(RunList(keys));
    EXPECT_EQ(ShownAnywhere(config::GetLanguageText(83)), c.stillAsking);
    EXPECT_EQ(ShownAnywhere(" Empty area "), c.stillAsking);
    if (!c.stillAsking) {
      EXPECT_EQ(BarArea(), "2");
    }
  }
}

TEST_F(AreaListTest, PurgeFromTheListKeepsEveryRow) {
  SetReadPreferences(true, false);
  OpenCurrent(testsupport::SampleBwPacket());
  ASSERT_TRUE(Current().SelectArea("1"));
  Current().SetMessageFlags(2, model::kMarkDelete);
  ASSERT_TRUE(Current().SelectArea("3"));
  Current().SetMessageFlags(1, model::kMarkDelete);
  Current().SetMessageFlags(2, model::kMarkDelete);

  ASSERT_TRUE(RunList({kAltD}));
  EXPECT_EQ(Shown(6).substr(3, 74), ListRow({{9, "1"}, {11, "Main Board"}, {62, "2"}, {68, "1"}, {76, "2"}}));
  // The emptied area stays in the list, now without messages.
  EXPECT_EQ(Shown(7).substr(3, 74),
            ListRow({{9, "3"}, {11, "C Programming"}, {62, kDot}, {68, kDot}, {76, kDot}}));
  EXPECT_EQ(Current().facts.areaCount, 3u);
  EXPECT_EQ(Current().IndexWindowState().count, 1u);
}

TEST_F(AreaListTest, ThePacketMenusFirstEntryOpensTheList) {
  OpenCurrent(testsupport::SampleBwPacket());
  packets::SetAreaListRunner(&reader::AreaList);  // as start-up hands it in
  Key(ui::kEnter);
  try {
    packets::RunPacketMenu();
  } catch (const platform::KeysExhausted&) {
  }
  EXPECT_NE(Shown(3).find(" Message areas "), std::string::npos);
  EXPECT_EQ(BarArea(), "1");
}

TEST_F(AreaListTest, LeavingTheReaderAdvancesTheBar) {
  SetReadPreferences(false, true);  // the reader then starts in the title scan, which Esc leaves
  BwPacket p;
  p.areas = {Area("1", "One", 2), Area("2", "Two", 1), Area("3", "Three", 1), Area("4", "Four", 1)};
  struct Case {
    const char* name;
    std::vector<K> keys;
    std::string area;
  } cases[] = {
      {"from 1 to the next area with unread mail", {kEnter, kEsc}, "3"},
      {"from 3 one row further", {kDown, kDown, kEnter, kEsc}, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Work("MYBBS.xti"));
    OpenCurrent(p);
    MarkRead({"2", "4"});
    ASSERT_TRUE(RunList(c.keys));
    EXPECT_NE(Shown(3).find(" Message areas "), std::string::npos);
    EXPECT_EQ(BarArea(), c.area);
    model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
  }
}

}  // namespace
