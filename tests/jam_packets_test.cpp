// A set of JAM bases in the packet manager: its configuration file listed by its first bytes, opened
// without an archiver, closed without a reply packet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "packets/packetlist.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

class JamPacketsTest : public testsupport::PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    fs::create_directories(home.file("bases"));
    base = home.file("bases") + "/ECHO";
    ASSERT_TRUE(builders::WriteJamBase(testsupport::SampleEchoBase(), base));
    builders::JamConfigFile config;
    config.areas = {{"ECHO", base, 'E', 1}};
    ASSERT_TRUE(builders::WriteJamConfig(config, Download("mybases.cfg")));
  }
  std::string base;
};

TEST_F(JamPacketsTest, ConfigurationFileIsListedWhateverItsName) {
  WriteBytes(Download("notes.cfg"), "just some notes\r\n");
  WriteBytes(Download("short"), "**CO");
  std::vector<std::string> names;
  for (const packets::PacketListEntry& entry : packets::CollectPacketListEntries(Dir(config::Cfg().packetDir)))
    names.push_back(entry.FullName());
  EXPECT_EQ(names, std::vector<std::string>{"mybases.cfg"});
}

TEST_F(JamPacketsTest, SavedMarksBesideTheConfigurationAreNoPacket) {
  platform::SetFieldText(config::Cfg().packetFilePatterns, "*.*");
  WriteBytes(Download("mybases.cfg.svd"), "2 ECHO\n");
  // Such a name beside no local base's configuration stays a packet.
  WriteBytes(Download("other.svd"), "PK");
  std::vector<std::string> names;
  for (const packets::PacketListEntry& entry : packets::CollectPacketListEntries(Dir(config::Cfg().packetDir)))
    names.push_back(entry.FullName());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mybases.cfg", "other.svd"}));
}

TEST_F(JamPacketsTest, OpensWithoutArchiverAndClosesWithoutReplyPacket) {
  WriteBytes(Work("OLD.TXT"), "old");
  Key(ui::kEsc);  // the bar to "Close packet"
  Key(ui::kEnter);
  OpenAndStayInMenu("mybases.cfg");
  // Closed at once: nothing packed, nothing left in the work directories, no record kept.
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_TRUE(fs::is_empty(Dir(config::Cfg().replyPacketDir)));
  EXPECT_TRUE(fs::is_empty(Dir(config::Cfg().workDir)));
  EXPECT_TRUE(fs::is_empty(Dir(config::Cfg().replyWorkDir)));
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
  EXPECT_TRUE(testsupport::PacketsInfRecords().empty());
  EXPECT_TRUE(fs::exists(Data("mybases.inf")));
}

TEST_F(JamPacketsTest, OpenedBaseIsTheCurrentPacket) {
  OpenAndStayInMenu("mybases.cfg");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().TypeCode(), formats::kJam);
  EXPECT_EQ(model::PacketState().archiverCode, packets::kArchiverLocalJam);
  EXPECT_EQ(model::CurrentPacket()->GetMessageCount("1"), 3u);
  EXPECT_EQ(platform::FieldText(model::CurrentPacket()->facts.systemName), "Corvalind Point");
}

}  // namespace
