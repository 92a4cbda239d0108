// The packet menu of an open packet: what each drawing of it sets up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/preferences.h"
#include "config/translation.h"
#include "tests/support/packet_home.h"
#include "ui/input.h"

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

}  // namespace
