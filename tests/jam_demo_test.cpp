// The demo's JAM bases, as makedemo writes them, open with their three areas.
#include <filesystem>

#include "platform/process.h"
#include "tests/support/jam_fixture.h"

namespace {

class JamDemoTest : public testsupport::JamTest {};

TEST_F(JamDemoTest, DemoSetHasEchoNetmailAndLocalArea) {
  const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
  if (!std::filesystem::exists(makedemo)) GTEST_SKIP() << "makedemo is not built";
  const std::string download = tmp.dir() + "download";
  ASSERT_EQ(platform::RunArgv({makedemo, download}, true), 0);
  configPath = download + "/LOCALJAM.COR";
  ASSERT_EQ(packets::DetectArchiver(configPath), packets::kArchiverLocalJam);
  ASSERT_EQ(Reopen(), model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Corvalind Point");
  ASSERT_EQ(packet->facts.areaCount, 3u);
  const struct {
    const char* number;
    uint16_t attributes;
    uint32_t count;
  } areas[] = {{"1", model::kAttrNetworked, 4}, {"2", model::kAttrNetworked | model::kAttrNetmail, 1}, {"3", 0, 1}};
  for (const auto& a : areas) {
    EXPECT_EQ(packet->GetMessageCount(a.number), a.count) << a.number;
    EXPECT_EQ(packet->GetUnreadCount(a.number), a.count) << a.number;
    EXPECT_EQ(packet->GetAreaAttributes(packet->FindAreaIndex(a.number)) &
                  (model::kAttrNetworked | model::kAttrNetmail),
              a.attributes);
  }
  // The echo holds replies with their REPLY ids and a removed message, which is not offered.
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(3));
  EXPECT_STREQ(model::CurrentHeader().to, "Demo User");
  EXPECT_EQ(uint32_t(model::CurrentHeader().number), 4u);
  EXPECT_TRUE(packet->GetMessageFlags(3) & model::kMsgPersonal);
  EXPECT_EQ(platform::FileSize(tmp.dir() + "jam/local.jlr"), 0);
}

}  // namespace
