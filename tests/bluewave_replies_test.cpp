// Blue Wave replies: the upload file the reply store becomes (its header and records byte for byte), the
// old upload index for old hosts, a reply packet built by closing and taken back in when the packet is
// opened again, and damaged upload files and reply packets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/templates.h"
#include "formats/bluewave/bluewavepacket.h"
#include "model/mailpacket.h"
#include "model/replies.h"
#include "model/templatehook.h"
#include "packets/closing.h"
#include "platform/endian.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

constexpr uint32_t kNow = 1700000000;

std::string Field(const std::string& bytes, size_t offset, size_t width) {
  std::string field = bytes.substr(offset, width);
  return field.substr(0, field.find('\0'));
}
uint16_t U16(const std::string& bytes, size_t offset) {
  return platform::GetU16(reinterpret_cast<const uint8_t*>(bytes.data() + offset));
}
uint32_t U32(const std::string& bytes, size_t offset) {
  return platform::GetU32(reinterpret_cast<const uint8_t*>(bytes.data() + offset));
}
std::string Lowered(std::string text) {
  for (char& c : text) c = char(c - 10);
  return text;
}

// The reply a test stores: the reply header filled as message entry fills it, and its text file.
void StoreReply(model::MailPacket& packet, const std::string& replyWorkDir, uint32_t number,
                const std::string& subject, uint8_t status, uint32_t replyTo, const std::string& text) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h = model::ReplyHeader{};
  h.from = "Demo User";
  h.to = "Marta Lindqvist";
  h.subject = subject;
  h.areaTag = "MAIN";
  h.replyTo = replyTo;
  h.replyStatus = status;
  h.fileName = model::ReplyTextFileName(number);
  WriteBytes(replyWorkDir + h.fileName, text);
  packet.AddReply();
}

class BwRepliesTest : public testsupport::BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    replies = tmp.dir() + "reply/";
    fs::create_directories(replies);
    platform::SetFieldText(config::Cfg().replyWorkDir, replies);
    model::CurrentReplyHeader() = model::ReplyHeader{};
    model::SetTemplateExpander(&entry::ExpandTemplate);
  }
  void TearDown() override {
    model::SetTemplateExpander(nullptr);
    model::CurrentPacket().reset();
    BlueWaveTest::TearDown();
  }
  // Opens the packet as the current one (the templates read the board's names from it).
  model::MailPacket& OpenCurrent(const builders::BwPacket& p) {
    EXPECT_EQ(Open(p), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
    return *model::CurrentPacket();
  }
  std::string Upload() const { return replies + "MYBBS.UPL"; }

  std::string replies;
};

TEST_F(BwRepliesTest, UploadHeaderIsWrittenWhenTheStoreIsMade) {
  struct Case {
    const char* version;
    const char* tear;
    bool expander;
    const char* expectedVersion;
    const char* expectedTear;
  };
  const Case cases[] = {
      {"@VER@", "Corvalind/@OS@", true, "1.00b", "Corvalind/386"},
      {"", "", true, "1.00b", "Corvalind/386"},
      {"@VER@ beta", "@FORMAT@ @OS@", true, "1.00b beta", "BW 386"},
      // Expansions longer than the fields are cut: 19 characters of version, 15 of tear text.
      {"@SYSOP@@SYSOP@", "@BBS@", true, "Marta LindqvistMart", "Lighthouse Poin"},
      {"@VER@", "Corvalind/@OS@", false, "@VER@", "Corvalind/@OS@"},
  };
  for (const Case& c : cases) {
    fs::remove(Upload());
    model::CurrentPacket().reset();
    platform::SetFieldText(config::Cfg().bwVersionNumber, c.version);
    platform::SetFieldText(config::Cfg().bwTearLine, c.tear);
    model::SetTemplateExpander(c.expander ? &entry::ExpandTemplate : nullptr);
    model::MailPacket& p = OpenCurrent(testsupport::SampleBwPacket());
    p.LoadReplies();
    ASSERT_EQ(p.replies.fileOpen, 1) << c.version;
    EXPECT_EQ(p.replies.count, 0u);

    const std::string h = ReadBytes(Upload());
    ASSERT_EQ(h.size(), 256u) << c.version;
    EXPECT_EQ(h.substr(0, 10), std::string(10, '\0'));
    EXPECT_EQ(Field(h, 10, 20), Lowered(c.expectedVersion)) << c.version;
    EXPECT_EQ(h[30], 1);
    EXPECT_EQ(h[31], 0);
    EXPECT_EQ(Field(h, 32, 80), "Corvalind/386");
    EXPECT_EQ(U16(h, 112), 256);
    EXPECT_EQ(U16(h, 114), 320);
    EXPECT_EQ(Field(h, 116, 44), "Demo User");
    EXPECT_EQ(Field(h, 160, 44), "Demo");
    EXPECT_EQ(Field(h, 204, 16), c.expectedTear) << c.tear;
    EXPECT_EQ(h.substr(220), std::string(36, '\0'));
    p.SaveReplies();
  }
}

TEST_F(BwRepliesTest, StoredReplyIsOneRecordAfterTheHeaderAndItsTextKeepsItsLineEnds) {
  platform::SetFakeClock(kNow);
  model::MailPacket& p = OpenCurrent(testsupport::SampleBwPacket());
  p.LoadReplies();
  const std::string text = "Thank you, Marta!\r\n\r\n... Offline, not out of line\r\n";
  StoreReply(p, replies, 1, "Re: Welcome", model::kReplyPrivate, 101, text);
  EXPECT_EQ(p.replies.count, 1u);

  const std::string upl = ReadBytes(Upload());
  ASSERT_EQ(upl.size(), 256u + 320u);
  const std::string r = upl.substr(256);
  EXPECT_EQ(Field(r, 0, 36), "Demo User");
  EXPECT_EQ(Field(r, 36, 36), "Marta Lindqvist");
  EXPECT_EQ(Field(r, 72, 72), "Re: Welcome");
  EXPECT_EQ(U16(r, 152), model::kStoredPrivate | model::kStoredIsReply);
  EXPECT_EQ(U16(r, 154), 0);
  EXPECT_EQ(U32(r, 156), kNow);
  EXPECT_EQ(U32(r, 160), 101u);
  EXPECT_EQ(Field(r, 164, 13), "00001.MSG");
  EXPECT_EQ(Field(r, 177, 21), "MAIN");
  EXPECT_EQ(U16(r, 198), builders::kBwAreaActive | builders::kBwAreaPost);
  EXPECT_EQ(uint8_t(r[219]), 0);
  EXPECT_EQ(ReadBytes(replies + "00001.MSG"), text);

  // Saving closes the store and leaves it as it is: a host of version 3 reads the upload file itself.
  p.SaveReplies();
  EXPECT_EQ(p.replies.fileOpen, 0);
  EXPECT_EQ(ReadBytes(Upload()), upl);
  EXPECT_FALSE(fs::exists(replies + "MYBBS.UPI"));

  // Opened again, the store is counted, not made anew; loading twice changes nothing.
  p.LoadReplies();
  p.LoadReplies();
  EXPECT_EQ(p.replies.count, 1u);
  ASSERT_TRUE(p.ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().subject, "Re: Welcome");
  EXPECT_EQ(ReadBytes(Upload()), upl);
}

TEST_F(BwRepliesTest, OldHostsAlsoGetTheUploadIndex) {
  struct Case {
    uint8_t version, usesUploadFile;
    bool index;
  };
  const Case cases[] = {{3, 0, false}, {2, 1, false}, {2, 0, true}, {1, 0, true}};
  for (const Case& c : cases) {
    model::CurrentPacket().reset();
    for (const auto& e : fs::directory_iterator(replies)) fs::remove(e.path());
    platform::SetFakeClock(kNow);
    builders::BwPacket bw = testsupport::SampleBwPacket();
    bw.version = c.version;
    bw.usesUploadFile = c.usesUploadFile;
    model::MailPacket& p = OpenCurrent(bw);
    p.LoadReplies();
    StoreReply(p, replies, 1, "Re: Welcome", model::kReplyPrivate, 101, "One\r\n");
    platform::SetFakeClock(kNow + 60);
    StoreReply(p, replies, 2, "Set aside", 0, 0, "Two\r\n");
    StoreReply(p, replies, 3, "Public", 0, 0, "Three\r\n");
    p.SetReplyInactive(2, true);
    p.SaveReplies();

    // The upload file keeps the reply set aside, marked so that the door does not take it in.
    const std::string upl = ReadBytes(Upload());
    ASSERT_EQ(upl.size(), 256u + 3 * 320u);
    EXPECT_EQ(U16(upl.substr(256 + 320, 320), 152), model::kStoredInactive);
    const std::string upi = ReadBytes(replies + "MYBBS.UPI");
    if (!c.index) {
      EXPECT_FALSE(fs::exists(replies + "MYBBS.UPI")) << int(c.version) << int(c.usesUploadFile);
      continue;
    }
    // The reply the user set aside has no place in an index that cannot mark it.
    ASSERT_EQ(upi.size(), 55u + 2 * 184u) << int(c.version);
    EXPECT_EQ(upi.substr(0, 9), std::string(9, '\0'));
    EXPECT_EQ(upi.substr(9, 13), Lowered("1.00b") + std::string(8, '\0'));
    EXPECT_EQ(upi.substr(22, 33), std::string(33, '\0'));
    const std::string first = upi.substr(55, 184);
    EXPECT_EQ(Field(first, 0, 36), "Demo User");
    EXPECT_EQ(Field(first, 36, 36), "Marta Lindqvist");
    EXPECT_EQ(Field(first, 72, 72), "Re: Welcome");
    EXPECT_EQ(U32(first, 144), kNow);
    EXPECT_EQ(Field(first, 148, 13), "00001.MSG");
    EXPECT_EQ(Field(first, 161, 21), "MAIN");
    EXPECT_EQ(uint8_t(first[182]), 0x40);
    EXPECT_EQ(first[183], 0);
    const std::string second = upi.substr(55 + 184, 184);
    EXPECT_EQ(Field(second, 72, 72), "Public");
    EXPECT_EQ(Field(second, 148, 13), "00003.MSG");
    EXPECT_EQ(uint8_t(second[182]), 0);
  }
}

TEST_F(BwRepliesTest, DamagedUploadFilesLoseNoRecord) {
  model::MailPacket& p = OpenCurrent(testsupport::SampleBwPacket());
  p.LoadReplies();
  StoreReply(p, replies, 1, "First", 0, 0, "1\r\n");
  StoreReply(p, replies, 2, "Second", 0, 0, "2\r\n");
  p.SaveReplies();
  const std::string whole = ReadBytes(Upload());
  ASSERT_EQ(whole.size(), 256u + 640u);

  // A last record cut short is not counted; its bytes are put aside in the data directory.
  WriteBytes(Upload(), whole.substr(0, 256 + 320 + 100));
  p.LoadReplies();
  EXPECT_EQ(p.replies.count, 1u);
  EXPECT_EQ(ReadBytes(data + "MYBBS.cut"), whole.substr(256 + 320, 100));
  p.SaveReplies();

  // Too short for a header: it holds no record, and a fresh header goes in.
  WriteBytes(Upload(), whole.substr(0, 100));
  p.LoadReplies();
  EXPECT_EQ(p.replies.count, 0u);
  EXPECT_EQ(ReadBytes(Upload()).size(), 256u);
  p.SaveReplies();

  // Another reader's upload file with longer header and records: taken in our shape, every record kept.
  std::string foreign = whole.substr(0, 256) + std::string(20, 'h');
  platform::PutU16(reinterpret_cast<uint8_t*>(foreign.data() + 112), 276);
  platform::PutU16(reinterpret_cast<uint8_t*>(foreign.data() + 114), 330);
  for (int r = 0; r < 2; ++r) foreign += whole.substr(256 + 320 * r, 320) + std::string(10, 'x');
  WriteBytes(Upload(), foreign);
  p.LoadReplies();
  EXPECT_EQ(p.replies.count, 2u);
  ASSERT_TRUE(p.ReadReply(2));
  EXPECT_EQ(model::CurrentReplyHeader().subject, "Second");
  const std::string converted = ReadBytes(Upload());
  ASSERT_EQ(converted.size(), 256u + 640u);
  EXPECT_EQ(converted.substr(256), whole.substr(256));
  EXPECT_EQ(U16(converted, 112), 256);
  EXPECT_EQ(U16(converted, 114), 320);
  p.SaveReplies();

  // Lengths no reader writes are damage, not another layout: the records are read as they lie.
  std::string damaged = whole;
  platform::PutU16(reinterpret_cast<uint8_t*>(damaged.data() + 112), 60000);
  WriteBytes(Upload(), damaged);
  p.LoadReplies();
  EXPECT_EQ(p.replies.count, 2u);
  EXPECT_EQ(ReadBytes(Upload()), damaged);
}

// The whole road through the packet manager: a reply stored in an opened packet, the reply packet packed
// with the real zip by closing, and the packet opened again taking that reply packet back in.
class BwReplyPacketTest : public testsupport::PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
    model::CurrentReplyHeader() = model::ReplyHeader{};
    model::SetTemplateExpander(&entry::ExpandTemplate);
  }
  void TearDown() override {
    model::SetTemplateExpander(nullptr);
    PacketHomeTest::TearDown();
  }
  // A file of the reply packet, as unzip gives it.
  std::string FromReplyPacket(const std::string& name) {
    return testsupport::CommandOutput("unzip -p " + ShellQuoted(Upload("MYBBS.new")) + " " + name);
  }
};

TEST_F(BwReplyPacketTest, ClosingPacksTheRepliesAndOpeningAgainTakesThemIn) {
  platform::SetFakeClock(kNow);
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  model::MailPacket& p = *model::CurrentPacket();
  EXPECT_EQ(platform::FileSize(ReplyWork("MYBBS.UPL")), 256);
  const std::string text = "Thank you, Marta!\r\n\r\n... Offline, not out of line\r\n";
  StoreReply(p, ReplyWork(""), 1, "Re: Welcome", 0, 101, text);
  const std::string upl = ReadBytes(ReplyWork("MYBBS.UPL"));
  packets::ClosePacket();

  ASSERT_TRUE(fs::exists(Upload("MYBBS.new")));
  const std::string listing = ZipListing(Upload("MYBBS.new"));
  EXPECT_NE(listing.find("MYBBS.UPL"), std::string::npos) << listing;
  EXPECT_NE(listing.find("00001.MSG"), std::string::npos) << listing;
  EXPECT_EQ(FromReplyPacket("MYBBS.UPL"), upl);
  EXPECT_EQ(FromReplyPacket("00001.MSG"), text);
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().replyWorkDir)).empty());

  // Opened again: the question about the reply packet, "take in" first.
  packets::CurrentPacketInfo() = packets::PacketInfo{};
  Key(ui::kEnter);
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_TRUE(model::PacketState().repliesLoaded);
  model::MailPacket& again = *model::CurrentPacket();
  EXPECT_EQ(again.replies.count, 1u);
  ASSERT_TRUE(again.ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().subject, "Re: Welcome");
  EXPECT_EQ(model::CurrentReplyHeader().replyTo, 101u);
  EXPECT_EQ(ReadBytes(ReplyWork(model::CurrentReplyHeader().fileName)), text);

  // A second reply goes after the first; closing packs both.
  StoreReply(again, ReplyWork(""), 2, "Second thoughts", 0, 0, "More\r\n");
  packets::ClosePacket();
  EXPECT_EQ(FromReplyPacket("MYBBS.UPL").size(), 256u + 640u);
  EXPECT_EQ(FromReplyPacket("00002.MSG"), "More\r\n");
}

TEST_F(BwReplyPacketTest, ReplyPacketThatCannotBeUnpackedIsLeftAsItIs) {
  // A real reply packet to cut short.
  OpenAndStayInMenu("MYBBS.SU1");
  StoreReply(*model::CurrentPacket(), ReplyWork(""), 1, "Kept", 0, 0, "Kept\r\n");
  packets::ClosePacket();
  const std::string real = ReadBytes(Upload("MYBBS.new"));
  ASSERT_GT(real.size(), 100u);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"not an archive", "This is no archive at all.\r\n"},
                        {"cut short", real.substr(0, real.size() / 2)}};
  for (const Case& c : cases) {
    WriteBytes(Upload("MYBBS.new"), c.bytes);
    packets::CurrentPacketInfo() = packets::PacketInfo{};
    Key(ui::kEnter);  // take it in
    Key(ui::kEnter);  // the error window
    OpenAndStayInMenu("MYBBS.SU1");
    ASSERT_TRUE(model::CurrentPacket()) << c.what;
    EXPECT_FALSE(model::PacketState().repliesLoaded) << c.what;
    packets::ClosePacket();
    EXPECT_EQ(ReadBytes(Upload("MYBBS.new")), c.bytes) << c.what;
  }
}

}  // namespace
