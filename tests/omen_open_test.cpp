// Opening an OMEN packet: the system, info and bnames files into area records, the newmsg file into
// headers, texts and area index records, the bulletin, and damaged files of every kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/omen/newmsg.h"
#include "formats/omen/records.h"
#include "model/infoblock.h"
#include "tests/support/omen_fixture.h"

using testsupport::OmenMsg;
using testsupport::ReadBytes;
using testsupport::SampleOmenPacket;
using testsupport::WriteBytes;

namespace {

class OmenOpenTest : public testsupport::OmenTest {
 protected:
  // The lines of the selected message's text.
  std::vector<std::string> TextLines() {
    std::vector<std::string> lines;
    if (!packet->LoadText()) return lines;
    char buffer[256];
    for (uint32_t n = 1; n <= packet->message.lineCount; ++n) lines.push_back(packet->GetTextLine(buffer, n));
    return lines;
  }
  std::string Field(const char* field, size_t size) { return platform::FieldText(field, size); }
};

TEST_F(OmenOpenTest, AreasComeFromTheSystemFileNamedByBnames) {
  ASSERT_EQ(Open(SampleOmenPacket()), model::kOpenOk);
  EXPECT_EQ(packet->facts.areaCount, 3u);
  EXPECT_STREQ(packet->facts.systemName, "Northern Lights BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Kaisa Laine");
  EXPECT_EQ(packet->GetAreaTitle(1), "General discussion");
  // The board above 255 keeps its number.
  EXPECT_EQ(packet->GetAreaTag(3), "300");
  EXPECT_EQ(packet->GetAreaTitle(3), "Offline Readers");
  EXPECT_EQ(uint16_t(packet->GetArea(2)->areaFlags),
            model::kAreaPostAllowed | model::kAreaNetmail | model::kAreaNetworked | model::kAreaActive);
  // The host information file in the data directory holds the block and the records.
  EXPECT_EQ(ReadBytes(data + "ab.inf").size(), model::kPacketInfoSize + 3 * sizeof(model::AreaRecord));
  EXPECT_EQ(uint8_t(packet->facts.packetInfo[0]), 253);
  EXPECT_EQ(packet->facts.canConfigureOffline, 1);
}

TEST_F(OmenOpenTest, WithoutBnamesTheSystemNamesServe) {
  builders::OmenPacket p;
  p.bnamesFile = false;
  p.boards = {{3, 0x01, "Chat", ""}, {5, 0x00, "News", ""}, {7, 0x01, "Local", ""}};
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_EQ(packet->facts.areaCount, 3u);
  const model::AreaRecord* seven = packet->GetArea(3);
  EXPECT_EQ(Field(seven->areaNumber, 6), "7");
  EXPECT_EQ(Field(seven->areaTag, 21), "7");
  EXPECT_EQ(Field(seven->areaTitle, 50), "Local");
  // A read-only board stays read-only without bnames.
  EXPECT_EQ(uint16_t(packet->GetArea(2)->areaFlags), 0);
}

TEST_F(OmenOpenTest, BoardFlagsBecomeAreaFlags) {
  struct Case {
    uint8_t board;
    uint16_t area;
  } cases[] = {
      {0x01, model::kAreaPostAllowed},
      {0x04, model::kAreaNoPublic},
      {0x08, model::kAreaNoPrivate},
      {0x0C, 0},  // both kinds: both allowed
      {0x10, model::kAreaNetworked | model::kAreaNetmail},
      {0x20, model::kAreaAlias | model::kAreaAnyName},
      {0x40, model::kAreaActive},
  };
  for (const Case& c : cases) {
    formats::omen::SystemArea area{};
    area.number = 9;
    area.flags = c.board;
    EXPECT_EQ(uint16_t(formats::omen::AreaOf(area, {}).areaFlags), c.area) << int(c.board);
  }
}

TEST_F(OmenOpenTest, MessagesReadWithHeadersAndTexts) {
  ASSERT_EQ(Open(SampleOmenPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
  EXPECT_EQ(packet->GetPersonalCount("1"), 1u);
  // The flags file made in the conversion's pass marks the personal message.
  EXPECT_EQ(packet->GetMessageFlags(1) & model::kMsgPersonal, model::kMsgPersonal);
  EXPECT_EQ(packet->GetMessageFlags(2) & model::kMsgPersonal, 0);
  EXPECT_EQ(ReadBytes(work + "omenab.xti").size(), 3 * 2u);
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(uint32_t(h.number), 12340u);
  EXPECT_STREQ(h.from, "Kaisa Laine");
  EXPECT_STREQ(h.to, "Demo User");
  EXPECT_STREQ(h.subject, "Welcome");
  EXPECT_STREQ(h.dateText, "04.01.27 12:30");
  EXPECT_EQ(uint16_t(h.messageFlags), model::kMessagePrivate);
  EXPECT_EQ(uint16_t(h.area), 1);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Hello Demo,", "welcome aboard!"}));
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_EQ(uint32_t(model::CurrentHeader().replyTo), 12340u);
  EXPECT_EQ(uint16_t(model::CurrentHeader().messageFlags), 0);
  ASSERT_TRUE(packet->SelectArea("300"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(packet->GetMessageNumber(1), 70000u);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Read offline."}));
  EXPECT_EQ(packet->facts.bulletinCount, 1);
  EXPECT_EQ(packet->facts.bulletinNames[0], "BULLETAB.BBS");
}

TEST_F(OmenOpenTest, HeaderLinesAsBoardsWriteThem) {
  using formats::omen::ParseHeaderLine;
  struct Case {
    const char* line;
    bool parsed;
    uint32_t replyTo, nextReply;
    bool isPrivate;
  } cases[] = {
      {"\x01#12  3:Chat  01.02.27  10:00  (12340/12352)", true, 12340, 12352, false},
      {"\x01#12  3:Chat  01.02.27  10:00  -/12352  (Private)", true, 0, 12352, true},
      {"\x01#12  3:Chat  01.02.27  10:00  12/-", true, 12, 0, false},
      {"\x01#12  3:Chat  01.02.27  10:00", true, 0, 0, false},
      {"\x01#12  3:Chat  01.02.27  10:00  -/-  junk", false, 0, 0, false},
      {"#12  3:Chat", false, 0, 0, false},
      {"\x01#x  3:Chat", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto h = ParseHeaderLine(c.line);
    ASSERT_EQ(h.has_value(), c.parsed) << c.line + 1;
    if (!h) continue;
    EXPECT_EQ(h->number, 12u);
    EXPECT_EQ(h->areaText, "3");
    EXPECT_EQ(h->replyTo, c.replyTo) << c.line + 1;
    EXPECT_EQ(h->nextReply, c.nextReply) << c.line + 1;
    EXPECT_EQ(h->isPrivate, c.isPrivate) << c.line + 1;
  }
}

TEST_F(OmenOpenTest, AreasComeTogetherAndUnknownAreasCountNowhere) {
  builders::OmenPacket p = SampleOmenPacket();
  p.messages = {OmenMsg(1, "A", "Demo User", "one", "1\n"), OmenMsg(9, "B", "All", "nowhere", "2\n"),
                OmenMsg(300, "C", "All", "two", "3\n"), OmenMsg(1, "D", "All", "three", "4\n")};
  ASSERT_EQ(Open(p), model::kOpenOk);
  // Board 1 came in two runs: its messages are brought together; board 9's is stored but counted nowhere.
  const std::string mix = ReadBytes(work + "msgs.mix");
  ASSERT_EQ(mix.size(), 2 * sizeof(model::AreaIndexRecord));
  struct Index {
    std::string area;
    uint32_t first, count, personal;
    bool operator==(const Index&) const = default;
  };
  std::vector<Index> index;
  for (size_t i = 0; i < 2; ++i) {
    model::AreaIndexRecord r;
    platform::RecordFromBytes(r, mix.data() + i * sizeof r);
    index.push_back({Field(r.areaNumber, 6), uint32_t(r.firstMessageRef), r.messageCount, r.personalCount});
  }
  EXPECT_EQ(index, (std::vector<Index>{{"1", 0, 2, 1}, {"300", 2, 1, 0}}));
  EXPECT_EQ(ReadBytes(work + "msgs.idx").size(), 4 * sizeof(model::MessageHeader));
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_STREQ(model::CurrentHeader().subject, "three");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"4"}));
  EXPECT_EQ(packet->GetMessageFlags(1) & model::kMsgPersonal, model::kMsgPersonal);
  EXPECT_EQ(packet->GetMessageFlags(2) & model::kMsgPersonal, 0);
  ASSERT_TRUE(packet->SelectArea("300"));
  EXPECT_EQ(packet->GetMessageSubject(1), std::string("two"));
}

TEST_F(OmenOpenTest, DamagedFilesOpenWithWhatCanBeRead) {
  const std::string good = builders::OmenMessageText(OmenMsg(1, "A", "All", "Whole", "Kept\n"), 1);
  const std::string cut = builders::OmenMessageText(OmenMsg(1, "B", "All", "Cut", "Line one\nLine two\n"), 2);
  struct Case {
    const char* what;
    std::string system;  // empty: the sample's
    std::string newmsg;
    std::string bnames;
    uint32_t areas, messages;
  } cases[] = {
      {"short system file", std::string(30, 'x'), good, "", 0, 1},
      {"system file off the record boundary", std::string(41, '\0') + std::string(20, '\0') + "abc", good, "", 1, 1},
      {"newmsg cut inside a message", "", good + cut.substr(0, cut.size() - 12), "", 3, 2},
      {"newmsg with a broken header", "", good + "\x01garbage\r\n" + cut, "", 3, 1},
      {"newmsg without the => line", "", good + "\x01#5  1:x  d  t\r\nno arrow\r\n", "", 3, 1},
      {"bnames without colons", "", good, "1 General\r\n:\r\nabc:def\r\n", 3, 1},
      {"empty newmsg", "", "", "", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    builders::OmenPacket p = SampleOmenPacket();
    builders::WriteOmenPacket(p, work);
    if (!c.system.empty()) WriteBytes(work + "SYSTEMAB.BBS", c.system);
    WriteBytes(work + "NEWMSGAB.TXT", c.newmsg);
    if (!c.bnames.empty()) WriteBytes(work + "BNAMESAB.BBS", c.bnames);
    ASSERT_EQ(OpenWritten(), model::kOpenOk);
    EXPECT_EQ(packet->facts.areaCount, c.areas);
    EXPECT_EQ(ReadBytes(work + "msgs.idx").size(), c.messages * sizeof(model::MessageHeader));
    if (c.areas == 3 && c.messages > 0) {
      ASSERT_TRUE(packet->SelectArea("1"));
      ASSERT_TRUE(packet->SelectMessage(c.messages));
      std::vector<std::string> lines = TextLines();
      EXPECT_FALSE(lines.empty());
    }
    Reopen();
  }
}

TEST_F(OmenOpenTest, MissingFilesAreRefused) {
  builders::WriteOmenPacket(SampleOmenPacket(), work);
  std::filesystem::remove(work + "SYSTEMAB.BBS");
  EXPECT_EQ(OpenWritten(), model::kOpenMissingFiles);
  Reopen();
  builders::WriteOmenPacket(SampleOmenPacket(), work);
  std::filesystem::remove(work + "NEWMSGAB.TXT");
  EXPECT_EQ(OpenWritten(), model::kOpenMissingFiles);
}

TEST_F(OmenOpenTest, SelectOffInTheInfoFileAllowsNoAreaChanges) {
  builders::OmenPacket p = SampleOmenPacket();
  p.select = false;
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.canConfigureOffline, 0);
}

TEST_F(OmenOpenTest, AnsiFileHoldsTheRawText) {
  builders::OmenPacket p = SampleOmenPacket();
  p.messages[0].text = "\x1b[1;31mRed\x1b[0m\n";
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  const std::optional<std::string> path = packet->WriteAnsiFile();
  ASSERT_TRUE(path);
  EXPECT_EQ(ReadBytes(*path), "\x1b[1;31mRed\x1b[0m\r");
}

}  // namespace
