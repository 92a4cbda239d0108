// Opening a SOUP packet: AREAS into area records and the area index, the made-up e-mail area, the host
// information, and the headers and texts of messages reached through the index files; damaged packets
// open with what can be read.
#include <filesystem>
#include <string>
#include <vector>

#include "formats/soup/areas.h"
#include "model/infoblock.h"
#include "platform/endian.h"
#include "tests/support/soup_fixture.h"

namespace {

using testsupport::ReadBytes;
using testsupport::SampleSoupPacket;
using testsupport::SoupArticleOf;
using testsupport::SoupTest;

TEST_F(SoupTest, AreasGiveAreaRecordsAndTheAreaIndex) {
  ASSERT_EQ(Open(SampleSoupPacket()), model::kOpenOk);
  EXPECT_STREQ(packet->facts.userName, "Demo User");
  EXPECT_STREQ(packet->facts.systemName, "<unknown>");
  EXPECT_STREQ(packet->facts.sysopName, "<unknown>");
  EXPECT_EQ(packet->facts.fromToLength, 36);
  EXPECT_EQ(packet->facts.subjectLength, 100);
  ASSERT_EQ(packet->facts.areaCount, 3u);  // a mail area is there: no e-mail area is added

  struct Want {
    const char* number;
    const char* tag;
    const char* title;
    char format;
    uint16_t flags;
    uint32_t count, firstRef;
  };
  const Want want[] = {{"0", "0000001", "comp.mail.offline", 'u', 0x0069, 2, 0},
                       {"1", "0000002", "Email", 'm', 0x00B9, 2, 2},
                       {"2", "0000003", "alt.test", 'B', 0x0069, 1, 4}};
  for (uint32_t a = 1; a <= 3; ++a) {
    const Want& w = want[a - 1];
    const model::AreaRecord* area = packet->GetArea(a);
    EXPECT_STREQ(area->areaNumber, w.number);
    EXPECT_STREQ(area->areaTag, w.tag);
    EXPECT_EQ(area->areaTag[19], 'C') << "an index was built";
    EXPECT_EQ(area->areaTag[20], w.format);
    EXPECT_STREQ(area->areaTitle, w.title);
    EXPECT_EQ(uint16_t(area->areaFlags), w.flags) << a;
    EXPECT_EQ(area->networkType, 1);
    EXPECT_EQ(packet->GetMessageCount(w.number), w.count);
    const model::AreaIndexRecord* index = packet->GetIndexRecord(a);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(uint32_t(index->firstMessageRef), w.firstRef);
    EXPECT_EQ(uint16_t(index->personalCount), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(Work("0000001.IDX")));
  EXPECT_EQ(ReadBytes(Work("MYSOUP.inf")).size(), 1230u + 3 * 80);
  EXPECT_EQ(ReadBytes(Work("MYSOUP.mix")).size(), 3u * 14);
}

TEST_F(SoupTest, OnlyNewsGetsTheEmailAreaAtTheEnd) {
  builders::SoupPacket p = SampleSoupPacket();
  p.areas.erase(p.areas.begin() + 1);
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_EQ(packet->facts.areaCount, 3u);
  const model::AreaRecord* email = packet->GetArea(3);
  EXPECT_STREQ(email->areaNumber, "2");
  EXPECT_STREQ(email->areaTag, "email");
  EXPECT_STREQ(email->areaTitle, "E-Mail messages");
  EXPECT_EQ(uint16_t(email->areaFlags), 0x00B9);
  EXPECT_EQ(packet->GetMessageCount("2"), 0u);
  EXPECT_EQ(ReadBytes(Work("MYSOUP.mix")).size(), 2u * 14) << "the e-mail area has no index record";
}

// Areas with 5, 0 and 7 messages: the first message of the third is message 6 of the packet.
TEST_F(SoupTest, FirstMessageRefsCountTheEarlierAreas) {
  builders::SoupPacket p;
  for (int count : {5, 0, 7}) {
    builders::SoupArea area = builders::SoupAreaOf("A" + std::to_string(count), "group" + std::to_string(count), "un");
    for (int i = 0; i < count; ++i) area.messages.push_back(SoupArticleOf("x@y.z", "S" + std::to_string(i), "b\n"));
    p.areas.push_back(area);
  }
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(uint32_t(packet->GetIndexRecord(1)->firstMessageRef), 0u);
  EXPECT_EQ(uint32_t(packet->GetIndexRecord(2)->firstMessageRef), 5u);
  EXPECT_EQ(uint32_t(packet->GetIndexRecord(3)->firstMessageRef), 5u);
  ASSERT_TRUE(Select(3, 1));
  EXPECT_EQ(packet->selection.firstMessage + 1, 6u);
}

TEST_F(SoupTest, HeadersComeFromTheIndexAndTextsHideTheirHeaderBlock) {
  ASSERT_EQ(Open(SampleSoupPacket()), model::kOpenOk);
  ASSERT_TRUE(Select(1, 2));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(uint32_t(h.number), 2u);
  EXPECT_STREQ(h.from, "anna@example.net (Anna Virtanen)");
  EXPECT_STREQ(h.to, "All");
  EXPECT_STREQ(h.subject, "Re: Readers compared") << "no RE: stripping";
  EXPECT_STREQ(h.dateText, "04 Jan 27 10:00:00");
  EXPECT_EQ(packet->GetMessageNumber(2), 2u);
  EXPECT_STREQ(packet->GetMessageTo(2), "All");
  EXPECT_STREQ(packet->GetMessageSubject(1), "Readers compared");
  EXPECT_STREQ(packet->GetMessageFrom(1), "Peter Holm <peter@example.org>");

  ASSERT_TRUE(Select(1, 2));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"> Which reader do you use?", "This one."}));
  EXPECT_EQ(packet->message.messageId, "<second@example.net>");
  EXPECT_EQ(packet->message.references, "<first@example.org>");
  EXPECT_EQ(packet->message.newsgroups, "comp.mail.offline");

  // The last message of each area ends where its file ends; a binary text starts after its length.
  ASSERT_TRUE(Select(2, 2));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"A second mail."}));
  ASSERT_TRUE(Select(3, 1));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Binary news."}));
  ASSERT_TRUE(Select(2, 1));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Hello Demo,", ">From here on it is mail."}));
}

// In every message format a text is its body alone, from the line after the header block to the end of
// the message: no separator line, no length bytes, nothing of the next message.
TEST_F(SoupTest, EveryFormatShowsItsTextsWhole) {
  for (const char* encoding : {"un", "mn", "Mn", "bn", "Bn"}) {
    SCOPED_TRACE(encoding);
    TearDown();
    builders::SoupArea area = builders::SoupAreaOf("G", "group", encoding);
    area.messages = {SoupArticleOf("a@example.org", "One", "First text.\nEnds here.\n"),
                     SoupArticleOf("b@example.org", "Two", "Second text.\n")};
    builders::SoupPacket p;
    p.areas = {area};
    ASSERT_EQ(Open(p), model::kOpenOk);
    ASSERT_TRUE(Select(1, 1));
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"First text.", "Ends here."}));
    ASSERT_TRUE(Select(1, 2));
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"Second text."}));
  }
}

TEST_F(SoupTest, HostInformationGoesToTheDataDirectory) {
  model::PacketState().archiverCode = 1;
  ASSERT_EQ(Open(SampleSoupPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SaveInfo(data + "MYSOUP.inf"));
  const std::string info = ReadBytes(data + "MYSOUP.inf");
  ASSERT_EQ(info.size(), 1230u + 3 * 80);
  EXPECT_EQ(uint8_t(info[0]), 252);
  EXPECT_EQ(uint8_t(info[offsetof(model::PacketInfoBlock, archiverType)]), 1);
  EXPECT_EQ(std::string(info.c_str() + offsetof(model::PacketInfoBlock, loginName)), "Demo User");
  EXPECT_EQ(std::string(info.c_str() + 1230 + 6), "0000001");
}

TEST_F(SoupTest, WithoutAreasThePacketIsNotOpened) {
  builders::SoupPacket p = SampleSoupPacket();
  p.noAreasFile = true;
  EXPECT_EQ(Open(p), model::kOpenNoAreaList);
}

// Damage a packet may carry: each case opens, shows what can be read and reads nothing outside a file.
TEST_F(SoupTest, DamagedPacketsOpenWithWhatCanBeRead) {
  builders::SoupMessage article = SoupArticleOf("x@example.org", "Readable", "Body.\n");
  const std::string one = builders::SoupMessageBytes('u', article);
  struct Case {
    const char* what;
    std::string areas;
    std::string msg;
    std::string idx;  // empty: none
    bool noMsg = false;
    std::vector<uint32_t> counts;
    std::vector<std::string> firstText;  // of area 1 message 1 when it has one
  };
  const std::string cut = builders::SoupMessageBytes('b', article);
  const std::string crlf = "From: x@example.org\r\nSubject: Readable\r\n\r\nBody.\r\n";
  const std::vector<Case> cases = {
      {"an AREAS line without two tabs", "broken line\nG\tgroup\tun\n\n", one, "", false, {1}, {"Body."}},
      {"a prefix naming another directory", "../G\tgroup\tun\nG\tgroup\tun\n", one, "", false, {1}, {"Body."}},
      {"an index pointing past the file", "G\tgroup\tuC\n", one, "0\tS\tF\tD\t99999\t0\n99999\tS\tF\tD\t5\t0\n",
       false, {2}, {"Body."}},
      {"a binary length past the end", "G\tgroup\tbn\n", cut.substr(0, cut.size() - 3), "", false, {1}, {"Bod"}},
      {"a missing message file", "G\tgroup\tun\n", "", "", true, {0}, {}},
      {"an empty message file", "G\tgroup\tun\n", "", "", false, {0}, {}},
      {"CR LF line ends", "G\tgroup\tun\r\n",
       "#! rnews " + std::to_string(crlf.size()) + "\r\n" + crlf, "", false, {1}, {"Body."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    testsupport::WriteBytes(work + "AREAS", c.areas);
    if (!c.noMsg) testsupport::WriteBytes(work + "G.MSG", c.msg);
    if (!c.idx.empty()) testsupport::WriteBytes(work + "G.IDX", c.idx);
    ASSERT_EQ(OpenPrefix(), model::kOpenOk);
    for (size_t a = 0; a < c.counts.size(); ++a)
      EXPECT_EQ(packet->GetMessageCount(packet->GetArea(uint32_t(a + 1))->areaNumber), c.counts[a]);
    if (c.firstText.empty()) continue;
    ASSERT_TRUE(Select(1, 1));
    EXPECT_EQ(TextLines().back(), c.firstText.back());
    for (uint32_t n = 1; n <= c.counts[0]; ++n) {
      ASSERT_TRUE(Select(1, n));
      EXPECT_LE(uint64_t(packet->selection.textOffset) + packet->selection.textLength, c.msg.size());
      TextLines();
    }
  }
}

}  // namespace

namespace {

// New installations list the names gateways and doors give SOUP packets beside the other packets.
TEST(SoupPatterns, DefaultPatternsListSoupPackets) {
  config::ConfigRecord record{};
  config::SetConfigDefaults(record, "/home/");
  const std::string patterns = platform::FieldText(record.packetFilePatterns);
  for (const char* name : {"SOUP.ZIP", "MYBOARD.SOU", "NEWS.ZIP", "MYBBS.QWK", "MYBBS.TU1", "OMEN01.ZIP"})
    EXPECT_TRUE(platform::MatchWildcards(name, patterns)) << name;
  EXPECT_FALSE(platform::MatchWildcards("README.TXT", patterns));
}

}  // namespace
