// The demo's Blue Wave packets, as makedemo writes them, unpack with the real unzip and open.
#include <filesystem>

#include "platform/process.h"
#include "tests/support/bluewave_fixture.h"

namespace {

using testsupport::BlueWaveTest;

class BlueWaveDemoTest : public BlueWaveTest {
 protected:
  // Unpacks a demo packet into the work directory and opens it as the packet manager does.
  int OpenDemoPacket(const std::string& name) {
    const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
    if (!std::filesystem::exists(makedemo)) return -1;
    const std::string download = tmp.dir() + "download";
    if (!std::filesystem::exists(download) && platform::RunArgv({makedemo, download}, true) != 0) return -2;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    if (platform::RunArgv({"unzip", "-q", "-o", "-j", download + "/" + name, "-d", work}, true) != 0) return -3;
    auto prefix = formats::FindBlueWavePrefix(work);
    if (!prefix) return -4;
    return OpenPrefix(*prefix);
  }
};

TEST_F(BlueWaveDemoTest, MyBbsPacketHasItsAreasMailAndBulletins) {
  const int result = OpenDemoPacket("MYBBS.SU1");
  if (result == -1) GTEST_SKIP() << "makedemo is not built";
  ASSERT_EQ(result, model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Lighthouse Point BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Marta Lindqvist");
  EXPECT_STREQ(packet->facts.userName, "Demo User");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYBBS");
  EXPECT_EQ(packet->facts.areaCount, 6u);
  uint32_t total = 0, personal = 0;
  for (const char* area : {"1", "2", "3", "4", "5", "6"}) {
    total += packet->GetMessageCount(area);
    personal += packet->GetPersonalCount(area);
  }
  EXPECT_EQ(total, 10u);
  EXPECT_EQ(personal, 3u);
  EXPECT_EQ(packet->facts.bulletinNames,
            (std::vector<std::string>{"MYBBS.NWS", "BLT1.TXT", "BLT1.TXT", "NEWFILES.TXT"}));

  // The FAQ: a long echomail message whose kludges are hidden and whose origin line is found.
  ASSERT_TRUE(packet->SelectArea("4"));
  ASSERT_TRUE(packet->SelectMessage(1));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_GT(packet->message.lineCount, 300u);
  char line[256];
  EXPECT_EQ(std::string(packet->GetTextLine(line, 1)).rfind("This is the monthly posting", 0), 0u);
  EXPECT_EQ(std::string(packet->message.originLine).rfind(" * Origin: Reader's Corner", 0), 0u);
}

TEST_F(BlueWaveDemoTest, NorthpointPacketIsTheSmallerBoard) {
  const int result = OpenDemoPacket("NORTHPT.MO1");
  if (result == -1) GTEST_SKIP() << "makedemo is not built";
  ASSERT_EQ(result, model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Northpoint Online");
  EXPECT_EQ(model::PacketState().packetBaseName, "NORTHPT");
  EXPECT_EQ(packet->facts.areaCount, 2u);
  EXPECT_EQ(packet->GetMessageCount("10") + packet->GetMessageCount("11"), 3u);
  EXPECT_EQ(packet->GetPersonalCount("10"), 1u);
  EXPECT_EQ(packet->facts.canRequestFiles, 0);
}

}  // namespace
