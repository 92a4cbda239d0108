// Reading local JAM bases: the configuration file, the CRC, areas and counts, headers and their subfields,
// texts, the last-read position and the message flags.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "config/preferences.h"
#include "tests/support/jam_fixture.h"

namespace {

using formats::jam::JamCrc;
using testsupport::JamMsg;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(JamCrcTest, CheckValues) {
  const struct {
    const char* text;
    uint32_t crc;
  } cases[] = {{"123456789", 0x340BC6D9}, {"all", 0xC4E78E22}, {"All", 0xC4E78E22},
               {"ALL", 0xC4E78E22},       {"", 0xFFFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(JamCrc(c.text), c.crc) << c.text;
}

class JamConfigTest : public testsupport::JamTest {};

TEST_F(JamConfigTest, KeywordsAndAreaLines) {
  const std::string text =
      "**COR**\r\nbbs Corvalind Point\r\nSysop Anna Sysop\r\nTAG MYJAM\r\nORIGIN Home of Corvalind\r\n"
      "ADDRESS 2:200/1\r\nADDRESS 2:221/1.5\r\nsomething else\r\nAREAS.BBS\r\n; comment\r\n\r\n"
      "GENERAL C:\\MSG\\GENERAL E 2\r\nTWO words\r\nNETMAIL /msg/netmail N\r\nLOCAL /msg/local x\r\n";
  WriteBytes(configPath, text);
  platform::File file(configPath, "rb");
  const formats::jam::Config c = formats::jam::ReadConfig(file);
  EXPECT_EQ(c.systemName, "Corvalind Point");
  EXPECT_EQ(c.sysopName, "Anna Sysop");
  EXPECT_EQ(c.tag, "MYJAM");
  EXPECT_EQ(c.origin, "Home of Corvalind");
  ASSERT_EQ(c.addresses.size(), 2u);
  EXPECT_EQ(c.addresses[1].net, 221);
  EXPECT_EQ(c.addresses[1].point, 5);
  ASSERT_EQ(c.areas.size(), 3u);
  EXPECT_EQ(c.areas[0].name, "GENERAL");
  EXPECT_EQ(c.areas[0].path, "C:\\MSG\\GENERAL");
  EXPECT_EQ(c.areas[0].type, 'E');
  EXPECT_EQ(c.areas[0].addressNumber, 2u);
  EXPECT_EQ(c.areas[1].name, "NETMAIL");
  EXPECT_EQ(c.areas[2].type, 'X');
  EXPECT_EQ(c.badLines, std::vector<unsigned long>{13});
}

TEST_F(JamConfigTest, OpenNumbersAreasAndReportsTheBadLine) {
  Base("ECHO", testsupport::SampleEchoBase());
  builders::JamConfigFile config;
  config.addresses = {"2:200/1", "2:221/1.5"};
  config.extraLines = {"BROKEN line"};
  config.areas = {Area("ECHO", 'E', 2), Area("NETMAIL", 'N', 1), Area("LOCAL", 'L')};
  Key(13);
  ASSERT_EQ(Open(config), model::kOpenOk);
  EXPECT_TRUE(console().SawText("Error in configuration file line 9"));
  ASSERT_EQ(packet->facts.areaCount, 3u);
  const struct {
    uint32_t area;
    const char* title;
    uint16_t flags;
  } areas[] = {{1, "ECHO", 0x2C}, {2, "NETMAIL", 0x3C}, {3, "LOCAL", 0x24}};
  for (const auto& a : areas) {
    const model::AreaRecord* r = packet->GetArea(a.area);
    EXPECT_EQ(platform::FieldText(r->areaNumber), std::to_string(a.area));
    EXPECT_EQ(platform::FieldText(r->areaTag), std::to_string(a.area));
    EXPECT_EQ(platform::FieldText(r->areaTitle), a.title);
    EXPECT_EQ(uint16_t(r->areaFlags), a.flags);
  }
  EXPECT_EQ(jam().Areas()[0].address.point, 5);
  EXPECT_EQ(jam().Areas()[1].address.net, 200);
  // A base with no .jdx shows no messages.
  EXPECT_EQ(packet->GetMessageCount("1"), 3u);
  EXPECT_EQ(packet->GetMessageCount("2"), 0u);
  EXPECT_EQ(packet->GetMessageCount("4"), 0u);
  // The host information file: the Blue Wave header with the set's names and the TAG as its id.
  const std::string inf = ReadBytes(data + "MYJAM.inf");
  ASSERT_EQ(inf.size(), 1230u + 3 * 80);
  model::PacketInfoBlock info;
  platform::RecordFromBytes(info, inf.data());
  EXPECT_EQ(info.version, 250);
  EXPECT_EQ(platform::FieldText(info.loginName), "Demo User");
  EXPECT_EQ(platform::FieldText(info.systemName), "Corvalind Point");
  EXPECT_EQ(platform::FieldText(info.packetId), "MYJAM");
  EXPECT_EQ(info.fromToLength, 35);
  EXPECT_EQ(info.subjectLength, 71);
}

TEST_F(JamConfigTest, MissingFileOrTagCannotBeOpened) {
  packet = formats::CreateJamBase();
  EXPECT_EQ(packet->Open(tmp.dir() + "NOSUCH.COR"), model::kOpenMissingFiles);
  builders::JamConfigFile config;
  config.tag.clear();
  EXPECT_EQ(Open(config), model::kOpenMissingFiles);
}

class JamReadTest : public testsupport::JamTest {
 protected:
  void SetUp() override {
    JamTest::SetUp();
    echo = SampleEchoBase();
  }
  builders::JamBaseFiles SampleEchoBase() { return testsupport::SampleEchoBase(); }
  int OpenEcho() {
    Base("ECHO", echo);
    builders::JamConfigFile config;
    config.areas = {Area("ECHO", 'E', 1)};
    return Open(config);
  }
  std::string TextOf(uint32_t n) {
    EXPECT_TRUE(packet->SelectMessage(n));
    packet->LoadText();
    std::string out;
    char line[256];
    for (uint32_t i = 1; i <= packet->message.lineCount; ++i) out += std::string(packet->GetTextLine(line, i)) + "|";
    packet->FreeText();
    return out;
  }
  builders::JamBaseFiles echo;
};

TEST_F(JamReadTest, HeadersTextsAndSkippedSubfields) {
  echo.messages[0].dateWritten = 1710162896;  // 11 Mar 24 13:14:56
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_EQ(packet->GetMessageCount("1"), 3u);
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(platform::FieldText(h.from), "Ann Berg");
  EXPECT_EQ(platform::FieldText(h.to), "All");
  EXPECT_EQ(platform::FieldText(h.subject), "Welcome");
  EXPECT_EQ(platform::FieldText(h.dateText), "11 Mar 24 13:14:56");
  EXPECT_EQ(uint32_t(h.number), 1u);
  EXPECT_EQ(platform::FieldText(packet->message.replyId), "2:221/7 65ee0a00");
  EXPECT_EQ(TextOf(1), "Hello all.|Second line.|");
  EXPECT_EQ(TextOf(2), "Thanks, Ann.|");
  EXPECT_EQ(std::string(packet->GetMessageFrom(3)), "Ann Berg");
  EXPECT_EQ(std::string(packet->GetMessageTo(3)), "Olli Rantanen");
  EXPECT_EQ(std::string(packet->GetMessageSubject(1)), "Welcome");
  EXPECT_EQ(packet->GetMessageNumber(3), 3u);
  EXPECT_EQ(packet->GetMessageNumber(4), 0u);
  EXPECT_FALSE(packet->SelectMessage(4));
}

TEST_F(JamReadTest, RemovedMessagesAreSkipped) {
  echo.baseMsgNum = 100;
  echo.messages[1].removed = true;
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_EQ(platform::FieldText(model::CurrentHeader().to), "Olli Rantanen");
  EXPECT_EQ(uint32_t(model::CurrentHeader().number), 102u);
  EXPECT_FALSE(packet->SelectMessage(3));
}

TEST_F(JamReadTest, LastReadPositionIsAMessageNumber) {
  echo.baseMsgNum = 100;
  const uint32_t me = JamCrc("Demo User");
  echo.lastRead = {{0x1234, 0x1234, 102, 102}, {me, 7, 100, 101}};
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  EXPECT_EQ(packet->GetUnreadCount("1"), 2u);
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_TRUE(packet->GetMessageFlags(1) & model::kMsgRead);
  EXPECT_FALSE(packet->GetMessageFlags(2) & model::kMsgRead);

  // Reading 3 moves both numbers up; going back to 1 afterwards lowers neither.
  packet->SetMessageFlags(3, model::kMsgRead);
  packet->FlushMessageFlags();
  EXPECT_EQ(packet->GetUnreadCount("1"), 0u);
  ASSERT_TRUE(packet->SelectArea("1"));
  packet->SetMessageFlags(1, model::kMsgRead);
  packet->FlushMessageFlags();
  const std::string jlr = ReadBytes(bases + "ECHO.jlr");
  ASSERT_EQ(jlr.size(), 32u);
  formats::jam::LastRead mine;
  platform::RecordFromBytes(mine, jlr.data() + 16);
  EXPECT_EQ(uint32_t(mine.userCrc), me);
  EXPECT_EQ(uint32_t(mine.userId), 7u);
  EXPECT_EQ(uint32_t(mine.lastReadMsg), 102u);
  EXPECT_EQ(uint32_t(mine.highReadMsg), 102u);
  formats::jam::LastRead other;
  platform::RecordFromBytes(other, jlr.data());
  EXPECT_EQ(uint32_t(other.userCrc), 0x1234u);
  EXPECT_EQ(uint32_t(other.lastReadMsg), 102u);
}

TEST_F(JamReadTest, UserWithoutRecordGetsOne) {
  // An empty .jlr, and none at all: the first reading appends the user's record.
  for (bool withFile : {true, false}) {
    echo.withLastRead = withFile;
    std::filesystem::remove(bases + "ECHO.jlr");
    ASSERT_EQ(OpenEcho(), model::kOpenOk);
    EXPECT_EQ(packet->GetUnreadCount("1"), 3u);
    ASSERT_TRUE(packet->SelectArea("1"));
    for (uint32_t n = 1; n <= 2; ++n) packet->SetMessageFlags(n, packet->GetMessageFlags(n) | model::kMsgRead);
    packet->FlushMessageFlags();
    EXPECT_EQ(packet->GetUnreadCount("1"), 1u);
    const std::string jlr = ReadBytes(bases + "ECHO.jlr");
    ASSERT_EQ(jlr.size(), 16u) << withFile;
    formats::jam::LastRead record;
    platform::RecordFromBytes(record, jlr.data());
    EXPECT_EQ(uint32_t(record.userCrc), JamCrc("demo user"));
    EXPECT_EQ(uint32_t(record.lastReadMsg), 2u);
    EXPECT_EQ(uint32_t(record.highReadMsg), 2u);
    // Opened again, two count as read.
    ASSERT_EQ(Reopen(), model::kOpenOk);
    EXPECT_EQ(packet->GetUnreadCount("1"), 1u);
  }
}

TEST_F(JamReadTest, ReadingSevenMessagesLeavesSevenRead) {
  echo.messages.clear();
  for (int i = 1; i <= 10; ++i) echo.messages.push_back(JamMsg("A", "All", "S" + std::to_string(i), "x\r"));
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  for (uint32_t n = 1; n <= 7; ++n) {
    ASSERT_TRUE(packet->SelectMessage(n));
    packet->SetMessageFlags(n, model::kMsgRead);
  }
  packet->FlushMessageFlags();
  ASSERT_EQ(Reopen(), model::kOpenOk);
  EXPECT_EQ(packet->GetUnreadCount("1"), 3u);
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_TRUE(packet->GetMessageFlags(7) & model::kMsgRead);
  EXPECT_FALSE(packet->GetMessageFlags(8) & model::kMsgRead);
}

TEST_F(JamReadTest, AnotherAreaSelectedKeepsWhatWasRead) {
  Base("ECHO", echo);
  Base("OTHER", echo);
  builders::JamConfigFile config;
  config.areas = {Area("ECHO", 'E', 1), Area("OTHER", 'E', 1)};
  ASSERT_EQ(Open(config), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  packet->SetMessageFlags(2, model::kMsgRead);
  ASSERT_TRUE(packet->SelectArea("1"));  // the same area again keeps its state
  EXPECT_TRUE(packet->GetMessageFlags(2) & model::kMsgRead);
  ASSERT_TRUE(packet->SelectArea("2"));
  packet->FlushMessageFlags();
  EXPECT_EQ(packet->GetUnreadCount("1"), 1u);
  EXPECT_EQ(packet->GetUnreadCount("2"), 3u);
  EXPECT_EQ(ReadBytes(bases + "ECHO.jlr").size(), 16u);
}

TEST_F(JamReadTest, PersonalByIndexCrcOrByName) {
  echo.messages[0].to = "demo USER";
  echo.messages[0].indexCrc = 0;  // a writer that leaves the CRC out
  echo.messages[2].to = "My Alias";
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_TRUE(packet->GetMessageFlags(1) & model::kMsgPersonal);
  EXPECT_TRUE(packet->GetMessageFlags(2) & model::kMsgPersonal);
  EXPECT_FALSE(packet->GetMessageFlags(3) & model::kMsgPersonal);
}

TEST_F(JamReadTest, SavedFlagLivesBesideTheConfigurationNotInTheHeader) {
  echo.messages[0].attribute = 0x00000011;  // local, sent
  ASSERT_EQ(OpenEcho(), model::kOpenOk);
  const std::string before = ReadBytes(bases + "ECHO.jhr");
  ASSERT_TRUE(packet->SelectArea("1"));
  // The tosser's "sent" bit is not our Saved flag.
  EXPECT_FALSE(packet->GetMessageFlags(1) & model::kMsgSaved);
  packet->SetMessageFlags(2, model::kMsgRead | model::kMsgSaved);
  packet->SetMessageFlags(3, model::kMsgRead);
  EXPECT_TRUE(packet->GetMessageFlags(2) & model::kMsgSaved);
  packet->FlushMessageFlags();
  // Showing and saving never rewrite a header.
  EXPECT_EQ(ReadBytes(bases + "ECHO.jhr"), before);
  EXPECT_EQ(ReadBytes(formats::jam::SavedFlagsPath(configPath)), "2 " + bases + "ECHO\n");
  ASSERT_EQ(Reopen(), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_TRUE(packet->GetMessageFlags(2) & model::kMsgSaved);
  packet->SetMessageFlags(2, model::kMsgRead);
  EXPECT_FALSE(packet->GetMessageFlags(2) & model::kMsgSaved);
  EXPECT_FALSE(std::filesystem::exists(formats::jam::SavedFlagsPath(configPath)));
}

}  // namespace
