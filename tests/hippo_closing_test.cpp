// Closing a Hippo packet through the packet manager: the reply packet holds the .hr alone and the packet
// takes back only its flags file; a reply file that cannot be written stops the packing and keeps
// everything for the next try.
#include <filesystem>
#include <string>

#include "model/replies.h"
#include "packets/closing.h"
#include "packets/restartfile.h"
#include "tests/support/hippo_fixture.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;

namespace {

class HippoClosingTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    EXPECT_TRUE(builders::ZipHippoPacket(testsupport::SampleHippoPacket(), home.file("scratch") + "/",
                                         Download("SUNRISE.ZIP")));
    OpenAndStayInMenu("SUNRISE.ZIP");
    ASSERT_TRUE(model::CurrentPacket());
    ASSERT_EQ(model::PacketState().TypeCode(), formats::kHippo);
    // A reply as message entry stores it.
    const std::string name = model::ReplyTextFileName(model::FirstFreeReplyNumber());
    testsupport::WriteBytes(ReplyWork(name), "Thanks!\r\n");
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.areaTag = "1";
    h.from = "Demo User";
    h.to = "Aino Lehtonen";
    h.subject = "Re: Welcome";
    h.fileName = name;
    model::CurrentPacket()->AddReply();
  }
};

TEST_F(HippoClosingTest, ReplyPacketHoldsTheReplyFileAndThePacketItsReadMarks) {
  packets::Session().closeOptions.saveReadMarks = true;
  packets::ClosePacket();
  const std::string listing = ZipListing(Upload("SUNRISE.hra"));
  EXPECT_NE(listing.find("SUNRISE.hr"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(".upl"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(".MSG"), std::string::npos) << listing;
  const std::string packet = ZipListing(Download("SUNRISE.ZIP"));
  EXPECT_NE(packet.find("SUNRISE.xti"), std::string::npos) << packet;
  for (const char* workFile : {".idx", ".dat", ".mix", "SUNRISE.inf"})
    EXPECT_EQ(packet.find(workFile), std::string::npos) << workFile << "\n" << packet;
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().workDir)).empty());
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
}

TEST_F(HippoClosingTest, ReplyFileThatCannotBeWrittenStopsThePackingAndKeepsEverything) {
  fs::create_directories(ReplyWork("SUNRISE.hr"));  // the reply file cannot be created
  console().RecordScreens(true);
  Keys("x");
  packets::ClosePacket();
  EXPECT_TRUE(console().SawText("Could not write the reply file"));
  EXPECT_FALSE(fs::exists(Upload("SUNRISE.hra")));
  EXPECT_TRUE(fs::exists(ReplyWork("SUNRISE.upl")));
  EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));
  EXPECT_TRUE(fs::exists(Work("grabfile.hd")));
  EXPECT_TRUE(fs::exists(packets::RestartFilePath()));
}

}  // namespace
