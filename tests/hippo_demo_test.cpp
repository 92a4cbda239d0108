// The demo's Hippo packet, as makedemo writes it, unpacks with the real unzip and opens: the board's area
// list, personal mail, a bulletin and a new-files list.
#include <filesystem>

#include "platform/process.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/hippo_fixture.h"

namespace {

using testsupport::HippoTest;

TEST_F(HippoTest, DemoPacketHasItsAreasMailBulletinAndNewFiles) {
  const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
  if (!std::filesystem::exists(makedemo)) GTEST_SKIP() << "makedemo is not built";
  const std::string download = tmp.dir() + "download";
  ASSERT_EQ(platform::RunArgv({makedemo, download}, true), 0);
  ASSERT_EQ(platform::RunArgv({"unzip", "-q", "-o", "-j", download + "/SUNRISE.ZIP", "-d", work}, true), 0);
  ASSERT_EQ(OpenPacket(), model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Sunrise BBS");
  EXPECT_EQ(hippo().hippoAreaTypes, 1);
  ASSERT_EQ(packet->facts.areaCount, 5u);
  EXPECT_EQ(packet->GetAreaAttributes(2) & (model::kAttrNetmail | model::kAttrNetworked),
            model::kAttrNetmail | model::kAttrNetworked);
  EXPECT_TRUE(packet->GetAreaAttributes(3) & model::kAttrNoTaglines);
  EXPECT_FALSE(packet->IsAreaActive(5));
  uint32_t total = 0, personal = 0;
  for (const char* area : {"1", "2", "3", "4", "5"}) {
    total += packet->GetMessageCount(area);
    personal += packet->GetPersonalCount(area);
  }
  EXPECT_EQ(total, 7u);
  EXPECT_EQ(personal, 3u);
  EXPECT_EQ(packet->facts.bulletinNames, std::vector<std::string>{"1.bul"});
  EXPECT_NE(testsupport::ReadBytes(work + "newfiles.dat").find("HIPHOP2.ZIP"), std::string::npos);
}

}  // namespace
