// The SOUP reply side: the Internet header lines of a reply (From, Message-ID, Date with its zone,
// References), the reply set SaveReplies makes (REPLIES and one binary message file per reply, byte for
// byte), a reply set taken in again at the next opening, and changed replies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/soup/replyheaders.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "tests/support/soup_fixture.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::SampleSoupPacket;
using testsupport::WriteBytes;

namespace {

// Program seconds of a wall-clock date and time.
int64_t At(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return platform::FromBreakDown(tm);
}

std::string Ids(int from, int to) {
  std::string ids;
  for (int i = from; i <= to; ++i) ids += (ids.empty() ? "" : " ") + ("<" + std::to_string(i) + "@x>");
  return ids;
}

TEST(SoupReplyHeaders, DateCarriesItsTrueOffsetFromUtc) {
  const int64_t t = At(2026, 12, 24, 16, 5, 0);
  EXPECT_EQ(formats::soup::DateValue(t, 3600), "24 Dec 2026 16:05:00 +0100");
  EXPECT_EQ(formats::soup::DateValue(t, -19800), "24 Dec 2026 16:05:00 -0530");
  EXPECT_EQ(formats::soup::DateValue(At(1999, 1, 2, 3, 4, 5), 0), "02 Jan 1999 03:04:05 +0000");
  // The offset of a wall-clock time is the zone's, in whole minutes.
  EXPECT_EQ(formats::soup::UtcOffsetAt(t) % 60, 0);
}

TEST(SoupReplyHeaders, ReferencesKeepTheLastTenAndTheAnsweredId) {
  EXPECT_EQ(formats::soup::ReferencesValue(Ids(1, 12), "<13@x>"), Ids(3, 13));
  EXPECT_EQ(formats::soup::ReferencesValue(" <1@x>\t <2@x> ", "<3@x>"), Ids(1, 3));
  EXPECT_EQ(formats::soup::ReferencesValue("", "<3@x>"), "<3@x>");
  EXPECT_EQ(formats::soup::ReferencesValue("<1@x>", ""), "<1@x>");
}

TEST(SoupReplyHeaders, MessageIdsAreUniqueWithinASecond) {
  // The CRC of IEEE 802.3 without its final inversion: "123456789" gives 0x340BC6D9.
  EXPECT_EQ(formats::soup::CrcWithoutInversion("123456789"), 0x340BC6D9u);
  const std::string a = formats::soup::MessageIdValue("demo@example.com", 0x12345678, 1);
  const std::string b = formats::soup::MessageIdValue("demo@example.com", 0x12345678, 2);
  char crc[8];
  std::snprintf(crc, sizeof crc, "%04x", unsigned(formats::soup::CrcWithoutInversion("demo") & 0xFFFF));
  EXPECT_EQ(a, "<co12345678" + std::string(crc) + ".1@example.com>");
  EXPECT_NE(a, b);
  EXPECT_EQ(formats::soup::MessageIdValue("no address", 1, 1), "");
}

class SoupRepliesTest : public testsupport::SoupTest {
 protected:
  void SetUp() override {
    SoupTest::SetUp();
    reply = tmp.dir() + "reply/";
    fs::create_directories(reply);
    platform::SetFieldText(config::Cfg().replyWorkDir, reply);
    model::CurrentReplyHeader() = model::ReplyHeader{};
  }
  void OpenWithReplies(const builders::SoupPacket& p = SampleSoupPacket()) {
    ASSERT_EQ(Open(p), model::kOpenOk);
    packet->LoadReplies();
    ASSERT_TRUE(packet->replies.fileOpen);
  }
  // Stores a reply as message entry does: its text file first, then the header and the record.
  void Store(const std::string& area, const std::string& to, const std::string& subject, const std::string& text,
             uint32_t replyTo, bool email) {
    const std::string name = model::ReplyTextFileName(model::FirstFreeReplyNumber());
    WriteBytes(reply + name, text);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.areaTag = area;
    h.from = "Demo User";
    h.to = to;
    h.subject = subject;
    h.replyTo = replyTo;
    h.replyStatus = email ? model::kReplyInternet : 0;
    h.fileName = name;
    packet->AddReply();
  }
  std::string reply;
};

// A news reply to an article whose References are folded over two lines and hold 12 identifiers, and a
// new e-mail written in the same second.
TEST_F(SoupRepliesTest, RepliesBecomeTheReplySetByteForByte) {
  builders::SoupPacket p = SampleSoupPacket();
  p.areas[0].messages[1].references = Ids(1, 6) + "\n\t" + Ids(7, 12);
  p.areas[0].messages[1].messageId = "<13@x>";
  ASSERT_EQ(Open(p), model::kOpenOk);
  packet->LoadReplies();
  const int64_t when = At(2026, 12, 24, 16, 5, 0);
  platform::SetFakeClock(when);
  ASSERT_TRUE(Select(1, 2));
  packet->LoadText();
  EXPECT_EQ(packet->message.references, Ids(1, 12)) << "a folded header is one header";
  Store("0000001", "comp.mail.offline", "Re: Readers compared", "I agree.\n", 2, false);
  Store("0000002", "kaisa@example.fi", "Hello again", "Hi Kaisa,\nhow are you?\n", 0, true);
  ASSERT_EQ(packet->replies.count, 2u);
  packet->SaveReplies();
  EXPECT_FALSE(packet->replies.fileOpen);
  EXPECT_FALSE(fs::exists(model::ReplyWorkFilePath()));

  EXPECT_EQ(ReadBytes(reply + "REPLIES"), "00001\tnews\tBn\n00002\tmail\tbn\n");
  const std::string zone = formats::soup::DateValue(when, formats::soup::UtcOffsetAt(when)).substr(21);
  char crc[8];
  std::snprintf(crc, sizeof crc, "%04x", unsigned(formats::soup::CrcWithoutInversion("demo") & 0xFFFF));
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%08lx", static_cast<unsigned long>(uint32_t(when)));
  const std::string id = std::string("co") + seconds + crc;
  const std::string news =
      "From: demo@example.com (Demo User)\nReply-To: demo@example.com\nMessage-ID: <" + id + ".1@example.com>\n"
      "Newsgroups: comp.mail.offline\nSubject: Re: Readers compared\nDate: 24 Dec 2026 16:05:00 " + zone + "\n"
      "References: " + Ids(3, 13) + "\nX-Newsreader: Corvalind/386 v1.00b\n\nI agree.\n";
  const std::string mail =
      "From: demo@example.com (Demo User)\nReply-To: demo@example.com\nMessage-ID: <" + id + ".2@example.com>\n"
      "To: kaisa@example.fi\nSubject: Hello again\nDate: 24 Dec 2026 16:05:00 " + zone + "\n"
      "X-Newsreader: Corvalind/386 v1.00b\n\nHi Kaisa,\nhow are you?\n";
  auto binary = [](const std::string& text) {
    const uint32_t n = uint32_t(text.size());
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + text;
  };
  EXPECT_EQ(ReadBytes(reply + "00001.MSG"), binary(news));
  EXPECT_EQ(ReadBytes(reply + "00002.MSG"), binary(mail));
  EXPECT_FALSE(fs::exists(reply + "00001.fld"));
}

// The reply set is taken in at the next opening: subjects, addressees and mail or news as they were (news
// stays news also in a packet whose only mail area is the made-up one), and it is written out again the same.
TEST_F(SoupRepliesTest, AReplySetComesBackAtTheNextOpening) {
  builders::SoupPacket newsOnly = SampleSoupPacket();
  newsOnly.areas.erase(newsOnly.areas.begin() + 1);
  OpenWithReplies(newsOnly);
  ASSERT_EQ(packet->GetAreaTag(3), "email");
  Store("0000001", "comp.mail.offline", "Re: Readers compared", "I agree.\n", 2, false);
  Store("email", "kaisa@example.fi", "Hello again", "Hi Kaisa,\n", 0, true);
  packet->SaveReplies();
  EXPECT_EQ(ReadBytes(reply + "REPLIES"), "00001\tnews\tBn\n00002\tmail\tbn\n");
  const std::string first = ReadBytes(reply + "00001.MSG"), second = ReadBytes(reply + "00002.MSG");
  packet->Close();
  packet.reset();

  OpenWithReplies(newsOnly);
  ASSERT_EQ(packet->replies.count, 2u);
  ASSERT_TRUE(packet->ReadReply(1));
  const model::ReplyHeader& h = model::CurrentReplyHeader();
  EXPECT_EQ(h.subject, "Re: Readers compared");
  EXPECT_EQ(h.to, "comp.mail.offline");
  EXPECT_EQ(h.areaTag, "0000001");
  EXPECT_EQ(h.dateText, "<unknown>");
  EXPECT_EQ(h.replyStatus & model::kReplyNetmail, 0);
  EXPECT_EQ(ReadBytes(reply + "00001.MSG"), "I agree.\n") << "the text holds the body alone";
  ASSERT_TRUE(packet->ReadReply(2));
  EXPECT_EQ(h.subject, "Hello again");
  EXPECT_EQ(h.to, "kaisa@example.fi");
  EXPECT_EQ(h.areaTag, "email");
  EXPECT_NE(h.replyStatus & model::kReplyNetmail, 0);
  EXPECT_FALSE(fs::exists(reply + "REPLIES"));

  packet->SaveReplies();
  EXPECT_EQ(ReadBytes(reply + "REPLIES"), "00001\tnews\tBn\n00002\tmail\tbn\n");
  EXPECT_EQ(ReadBytes(reply + "00001.MSG"), first);
  EXPECT_EQ(ReadBytes(reply + "00002.MSG"), second);
}

TEST_F(SoupRepliesTest, AChangedReplyGetsItsNewAddresseeAndSubject) {
  OpenWithReplies();
  Store("0000001", "comp.mail.offline", "Old subject", "Text.\n", 0, false);
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h.to = "alt.test";
  h.subject = "New subject";
  packet->UpdateReply(1);
  const std::string fld = ReadBytes(reply + "00001.fld");
  EXPECT_EQ(fld.rfind("Newsgroups: alt.test\nSubject: New subject\nFrom: demo@example.com (Demo User)\n", 0), 0u)
      << fld;
  EXPECT_EQ(fld.find("Old subject"), std::string::npos);
  EXPECT_EQ(fld.find("comp.mail.offline"), std::string::npos);
  ASSERT_TRUE(packet->ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().subject, "New subject");
}

TEST_F(SoupRepliesTest, ADeletedReplyTakesItsHeaderFileAlong) {
  OpenWithReplies();
  Store("0000001", "comp.mail.offline", "One", "1\n", 0, false);
  ASSERT_TRUE(fs::exists(reply + "00001.fld"));
  packet->DeleteReply(1);
  EXPECT_EQ(packet->replies.count, 0u);
  EXPECT_FALSE(fs::exists(reply + "00001.MSG"));
  EXPECT_FALSE(fs::exists(reply + "00001.fld"));
}

// A reply set of news batch messages, as other programs write them, is taken in by its batch lines.
TEST_F(SoupRepliesTest, BatchRepliesAreTakenIn) {
  const std::string article = "Newsgroups: alt.test\nSubject: From elsewhere\n\nBody.\n";
  WriteBytes(reply + "REPLIES", "R1 news un\n");
  WriteBytes(reply + "R1.MSG", "#! rnews " + std::to_string(article.size()) + "\n" + article);
  OpenWithReplies();
  ASSERT_EQ(packet->replies.count, 1u);
  ASSERT_TRUE(packet->ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().subject, "From elsewhere");
  EXPECT_EQ(model::CurrentReplyHeader().to, "alt.test");
  EXPECT_EQ(ReadBytes(reply + "R1.MSG"), "Body.\n");
  EXPECT_EQ(ReadBytes(reply + "R1.fld"), "Newsgroups: alt.test\nSubject: From elsewhere\n");
}

TEST_F(SoupRepliesTest, AReplyWithoutItsHeaderFileIsLeftOut) {
  OpenWithReplies();
  Store("0000001", "comp.mail.offline", "One", "1\n", 0, false);
  Store("0000001", "comp.mail.offline", "Two", "2\n", 0, false);
  fs::remove(reply + "00001.fld");
  packet->SaveReplies();
  EXPECT_EQ(ReadBytes(reply + "REPLIES"), "00002\tnews\tBn\n");
}

}  // namespace
