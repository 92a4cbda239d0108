// The Hippo reply side: the .hr written from the reply store byte for byte, the area changes of the
// area-change screen as Join and Resign commands, taking an earlier .hr back in, a store that exists
// kept, and a reply file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/hippo/replyfile.h"
#include "model/areachanges.h"
#include "model/replies.h"
#include "packets/offlineconfig.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/hippo_fixture.h"
#include "ui/input.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::SampleHippoPacket;
using testsupport::WriteBytes;

namespace {

struct Reply {
  std::string area, to, subject, text;
  uint32_t replyTo = 0;
  bool isPrivate = false;
  bool netmail = false;
};

class HippoRepliesTest : public testsupport::HippoTest {
 protected:
  void SetUp() override {
    HippoTest::SetUp();
    model::CurrentReplyHeader() = model::ReplyHeader{};
  }
  void TearDown() override {
    model::AreaChanges().Close();
    HippoTest::TearDown();
  }
  void OpenWithReplies(const builders::HippoPacket& p) {
    ASSERT_EQ(Open(p), model::kOpenOk);
    packet->LoadReplies();
    ASSERT_TRUE(packet->replies.fileOpen);
  }
  // Stores a reply as message entry does: its text file first, then the record.
  void Store(const Reply& r) {
    const std::string name = model::ReplyTextFileName(model::FirstFreeReplyNumber());
    WriteBytes(reply + name, r.text);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.areaTag = r.area;
    h.from = "Demo User";
    h.to = r.to;
    h.subject = r.subject;
    h.replyTo = r.replyTo;
    h.replyStatus = uint8_t((r.isPrivate ? model::kReplyPrivate : 0) | (r.netmail ? model::kReplyNetmail : 0));
    if (r.netmail) h.destZone = 2, h.destNet = 222, h.destNode = 151, h.destPoint = 4;
    h.fileName = name;
    packet->AddReply();
  }
  void SetChange(uint32_t area, uint8_t change) {
    ASSERT_TRUE(model::AreaChanges().Create(packet->facts.areaCount));
    packet->LoadOfflineConfig();
    model::AreaChanges().Set(area, change);
    packet->SaveOfflineConfig();
    model::AreaChanges().Close();
  }
  // A reply, a private netmail, a Join and a Resign: the replies of kExpectedReplyFile.
  void StoreSample() {
    Store({"1", "Aino Lehtonen", "Re: Welcome", "Thanks!\r\nSee you.\r\n", 101});
    Store({"2", "Henrik Sand", "Files", "Got them.\r\n\r\nDemo", 0, true, true});
    SetChange(4, model::kAreaAdd);
    SetChange(3, model::kAreaDrop);
  }
  std::string ReplyFile() const { return ReadBytes(reply + "SUNRISE.hr"); }
  std::vector<std::string> ReplyDirFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(reply)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  model::StoredReply Stored(uint32_t r) {
    model::StoredReply record{};
    EXPECT_TRUE(packet->ReadStoredReply(r, record)) << "reply " << r;
    return record;
  }
};

const char kExpectedReplyFile[] =
    "Command: Post\r\nArea: Main Board\r\nReply: 101\r\nSubject: Re: Welcome\r\nTo: Aino Lehtonen\r\nLines: 2\r\n"
    "Thanks!\r\nSee you.\r\n"
    "Command: Post\r\nArea: Netmail\r\nDestination: 2:222/151.4\r\nStatus: Private\r\nSubject: Files\r\n"
    "To: Henrik Sand\r\nLines: 3\r\nGot them.\r\n\r\nDemo\r\n"
    "Command: Resign\r\nArea: Offline Readers\r\nLines: 0\r\n"
    "Command: Join\r\nArea: Chatter\r\nLines: 0\r\n";

TEST_F(HippoRepliesTest, ReplyFileHoldsPostCommandsThenTheAreaChanges) {
  OpenWithReplies(SampleHippoPacket());
  StoreSample();
  packet->SaveReplies();
  EXPECT_EQ(ReplyFile(), kExpectedReplyFile);
  EXPECT_EQ(packet->replies.configChanged, 1);
  EXPECT_EQ(packet->replies.writeFailed, 0);
  // Only the reply file is left to pack, and AREAS.DAT has gone with its commands.
  EXPECT_EQ(ReplyDirFiles(), (std::vector<std::string>{"SUNRISE.hr"}));
  EXPECT_FALSE(fs::exists(work + "AREAS.DAT"));
}

TEST_F(HippoRepliesTest, EarlierReplyFileComesBackWithTheSameRepliesAndAreaChanges) {
  OpenWithReplies(SampleHippoPacket());
  StoreSample();
  packet->SaveReplies();
  const std::string first = ReplyFile();
  CloseAndClear();

  OpenWithReplies(SampleHippoPacket());
  ASSERT_EQ(packet->replies.count, 2u);
  EXPECT_EQ(packet->replies.configChanged, 1);
  EXPECT_FALSE(fs::exists(reply + "SUNRISE.hr"));
  const model::StoredReply r1 = Stored(1), r2 = Stored(2);
  EXPECT_STREQ(r1.from, "Demo User");
  EXPECT_STREQ(r1.to, "Aino Lehtonen");
  EXPECT_STREQ(r1.subject, "Re: Welcome");
  EXPECT_STREQ(r1.areaTag, "1");
  EXPECT_EQ(uint32_t(r1.replyTo), 101u);
  EXPECT_EQ(ReadBytes(reply + platform::FieldText(r1.fileName)), "Thanks!\r\nSee you.\r\n");
  EXPECT_EQ(uint16_t(r2.messageAttributes), model::kStoredNetmail | model::kStoredPrivate);
  EXPECT_EQ(uint16_t(r2.destNet), 222);
  EXPECT_EQ(uint16_t(r2.destPoint), 4);
  // AREAS.DAT is where the area-change screen and SaveReplies look for it: the work directory.
  EXPECT_EQ(ReadBytes(work + "AREAS.DAT"), std::string("\0\0\2\1", 4));
  EXPECT_FALSE(fs::exists(reply + "AREAS.DAT"));
  packet->SaveReplies();
  EXPECT_EQ(ReplyFile(), first);
}

TEST_F(HippoRepliesTest, AnEarlierPostToAnAreaNotInTheTableKeepsItsArea) {
  const std::string post = "Command: Post\r\nArea: A Much Longer Area Name Than A Tag\r\nSubject: Hi\r\nTo: All\r\n"
                           "Lines: 1\r\nHello.\r\n";
  WriteBytes(reply + "SUNRISE.hr", post);
  OpenWithReplies(SampleHippoPacket());
  ASSERT_EQ(packet->replies.count, 1u);
  packet->SaveReplies();
  EXPECT_EQ(ReplyFile(), post);
}

TEST_F(HippoRepliesTest, JoinWithoutRepliesGivesOnlyTheJoinCommand) {
  OpenWithReplies(SampleHippoPacket());
  SetChange(4, model::kAreaAdd);
  packet->SaveReplies();
  EXPECT_EQ(ReplyFile(), "Command: Join\r\nArea: Chatter\r\nLines: 0\r\n");
  EXPECT_EQ(packet->replies.configChanged, 1);
}

TEST_F(HippoRepliesTest, NothingToSendLeavesNoReplyFile) {
  OpenWithReplies(SampleHippoPacket());
  SetChange(4, model::kAreaUnchanged);
  packet->SaveReplies();
  EXPECT_TRUE(ReplyDirFiles().empty());
  EXPECT_EQ(packet->replies.configChanged, 0);
}

TEST_F(HippoRepliesTest, StoreThatExistsIsKeptWithoutAreaChanges) {
  OpenWithReplies(SampleHippoPacket());
  Store({"1", "All", "Kept", "after a crash\r\n"});
  packet->CloseReplyStore();
  CloseAndClear();
  OpenWithReplies(SampleHippoPacket());
  EXPECT_EQ(packet->replies.count, 1u);
  EXPECT_STREQ(Stored(1).subject, "Kept");
}

TEST_F(HippoRepliesTest, ReplyFileThatCannotBeWrittenIsReportedAndKeepsEverything) {
  OpenWithReplies(SampleHippoPacket());
  Store({"1", "All", "Hello", "text\r\n"});
  fs::create_directories(reply + "SUNRISE.hr");  // the reply file cannot be created
  Keys("x");
  packet->SaveReplies();
  EXPECT_EQ(packet->replies.writeFailed, 1);
  EXPECT_TRUE(packet->replies.fileOpen);
  EXPECT_EQ(packet->replies.count, 1u);
  EXPECT_TRUE(fs::exists(model::ReplyWorkFilePath()));
  EXPECT_TRUE(fs::exists(reply + platform::FieldText(Stored(1).fileName)));
}

TEST_F(HippoRepliesTest, AreaChangeScreenShowsMadeUpAreasAsHippoAreas) {
  builders::HippoPacket p = SampleHippoPacket();
  p.info.reset();
  OpenWithReplies(p);
  model::CurrentPacket() = std::move(packet);
  console().RecordScreens(true);
  Ext(ui::scan::Down);
  Ext(ui::scan::Insert);
  Key(ui::kEnter);
  packets::EditAreaChanges();
  packet = std::move(model::CurrentPacket());
  EXPECT_TRUE(console().SawText("Hippo Netmail"));
  EXPECT_EQ(ReadBytes(work + "AREAS.DAT"), std::string("\0\1\0", 3));
  packet->SaveReplies();
  EXPECT_EQ(ReplyFile(), "Command: Join\r\nArea: Netmail\r\nLines: 0\r\n");
}

}  // namespace
