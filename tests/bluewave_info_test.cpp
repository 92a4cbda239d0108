// The host information file a Blue Wave packet leaves in the data directory, and reading it back in
// reply-building mode.
#include <filesystem>

#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwPacket;
using testsupport::BlueWaveTest;
using testsupport::ReadBytes;
using testsupport::SampleBwPacket;

TEST_F(BlueWaveTest, SaveInfoWritesHeaderWithArchiverAndTheAreaRecords) {
  model::PacketState().archiverCode = 3;
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SaveInfo(data + "MYBBS.inf"));
  std::string want = ReadBytes(Work("MYBBS.INF"));
  want[75] = 3;
  EXPECT_EQ(ReadBytes(data + "MYBBS.inf"), want);
  EXPECT_EQ(packet->facts.packetInfo[75], 3);
}

TEST_F(BlueWaveTest, SaveInfoOfLongerRecordsReadsBackTheSame) {
  struct Case {
    uint16_t header, area;
    size_t size;
  } cases[] = {
      {1230, 80, 1230 + 3 * 80}, {1300, 80, 1230 + 3 * 80}, {1230, 100, 1230 + 3 * 100}, {1500, 120, 1230 + 3 * 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header << " " << c.area);
    BwPacket p = SampleBwPacket();
    p.infoHeaderLength = c.header;
    p.areaRecordLength = c.area;
    model::PacketState().replyBuildMode = false;
    std::filesystem::remove(Work("MYBBS.xti"));
    ASSERT_EQ(Open(p), model::kOpenOk);
    ASSERT_TRUE(packet->SaveInfo(data + "MYBBS.inf"));
    packet->Close();
    const std::string copy = ReadBytes(data + "MYBBS.inf");
    ASSERT_EQ(copy.size(), c.size);
    // The copy's areas follow its 1230-byte header, and its header length says so.
    EXPECT_EQ(uint8_t(copy[976]) | uint8_t(copy[977]) << 8, c.header > 1230 ? 1230 : c.header);
    EXPECT_EQ(copy.substr(1230 + c.area + 6, 6), std::string("LOCAL\0", 6));

    model::PacketState().replyBuildMode = true;
    ASSERT_EQ(OpenPrefix(data + "MYBBS."), model::kOpenOk);
    EXPECT_EQ(packet->facts.areaCount, 3u);
    EXPECT_EQ(packet->GetAreaTag(3), "C_ECHO");
    EXPECT_EQ(packet->GetAreaTitle(2), "Local Chat");
    // In reply building the open .INF is the host information file; saving it keeps it whole.
    EXPECT_TRUE(packet->SaveInfo(data + "MYBBS.inf"));
    EXPECT_EQ(ReadBytes(data + "MYBBS.inf"), copy);
    packet->Close();
  }
}

TEST_F(BlueWaveTest, SaveInfoFailsWhenTheFileCannotBeCreated) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  EXPECT_FALSE(packet->SaveInfo(tmp.dir() + "no/such/dir/MYBBS.inf"));
}

}  // namespace
