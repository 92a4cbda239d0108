// The packet menu of an open packet: what each drawing of it sets up, the outbound mail entry, and its key
// help.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/preferences.h"
#include "config/translation.h"
#include "packets/packetmenu.h"
#include "tests/support/help.h"
#include "tests/support/packet_home.h"
#include "ui/input.h"

using config::ColourEntry;
using testsupport::HelpShows;
using testsupport::PacketHomeTest;

namespace {

class PacketMenuTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Translation() = config::TranslationState{};
    config::Translation().fileName = home.file("tables.dat");
    config::ResetTranslationTables();
    ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  }
  void TearDown() override {
    config::Translation() = config::TranslationState{};
    config::ResetTranslationTables();
    PacketHomeTest::TearDown();
  }
  // A hot letter of a menu text, lower case as typed.
  static uint8_t HotKey(int text) {
    const std::string t = config::GetLanguageText(text);
    const size_t tilde = t.find('~');
    return tilde == std::string::npos ? 0 : uint8_t(std::tolower(uint8_t(t[tilde + 1])));
  }
};

config::TranslationRecord Table(const char* name, uint8_t direction, uint8_t from, uint8_t to) {
  config::TranslationRecord r{};
  platform::SetFieldText(r.name, name);
  r.direction = direction;
  for (int c = 0; c < 256; ++c) r.map[c] = uint8_t(c);
  r.map[from] = to;
  return r;
}

TEST_F(PacketMenuTest, EachDrawingLoadsBothTranslationTablesOfThePreferences) {
  {
    std::ofstream out(home.file("tables.dat"), std::ios::binary);
    for (const config::TranslationRecord& r : {Table("BOARD-IN", config::kTableInbound, 'a', 'b'),
                                               Table("BOARD-OUT", config::kTableOutbound, 'c', 'd')})
      out.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  config::PreferenceRecord prefs = config::BuiltInPreferences();
  platform::SetFieldText(prefs.inboundTable, "BOARD-IN");
  platform::SetFieldText(prefs.outboundTable, "BOARD-OUT");
  ASSERT_TRUE(config::SavePreferences(1, "", "", prefs));

  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(config::InboundTable().name, "BOARD-IN");
  EXPECT_EQ(config::InboundTable()['a'], 'b');
  EXPECT_EQ(config::OutboundTable().name, "BOARD-OUT");
  EXPECT_EQ(config::OutboundTable()['c'], 'd');

  // Something that changed the tables meanwhile (an area's own tables) does not outlast the next drawing.
  config::ResetTranslationTables();
  Key(ui::kEsc);  // to "Close packet" and its window
  Key(ui::kEsc);  // back: the menu is drawn again
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_EQ(config::InboundTable().name, "BOARD-IN");
  EXPECT_EQ(config::OutboundTable().name, "BOARD-OUT");
}

int managerRuns = 0;
void CountManagerRun() { ++managerRuns; }

TEST_F(PacketMenuTest, TheOutboundMailEntryOpensTheManager) {
  packets::SetOutboundManager(&CountManagerRun);  // as start-up hands it in
  managerRuns = 0;
  Key(HotKey(13));
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_EQ(managerRuns, 1);
  EXPECT_EQ(console().PendingInput(), 0u);
  // Back in the menu, with the bar on the entry.
  EXPECT_EQ(ui::CellAttr(46, 5 + 13 - 12), config::GetColour(ColourEntry::MenuBar));
}

TEST_F(PacketMenuTest, F1ListsTheMenuKeys) {
  console().RecordScreens(true);
  Ext(ui::scan::F1);
  Key(ui::kEsc);  // the help goes
  OpenAndStayInMenu("MYBBS.SU1");
  for (int text = 12; text <= 18; ++text)
    EXPECT_TRUE(HelpShows(console(), "Packet menu", std::string(1, char(std::toupper(HotKey(text)))), Plain(text)))
        << text;
  EXPECT_TRUE(HelpShows(console(), "Packet menu", "Esc", "Close the packet"));
  EXPECT_TRUE(HelpShows(console(), "Packet menu", "Alt-J", "Command shell"));
  // The help leaves the menu as it was.
  EXPECT_TRUE(ScreenHas(Plain(18)));
  EXPECT_FALSE(ScreenHas("Keys - Packet menu"));
  EXPECT_EQ(ui::CellAttr(46, 5), config::GetColour(ColourEntry::MenuBar));
}

}  // namespace
