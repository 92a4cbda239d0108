// Opening Blue Wave packets: areas, the index, counts and flags, the header fields, the packet's base
// name, record lengths, bulletins and reply-building mode.
#include <filesystem>
#include <string>
#include <vector>

#include "config/language.h"
#include "formats/bluewave/bluewave.h"
#include "platform/files.h"
#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwPacket;
using testsupport::BlueWaveTest;
using testsupport::SampleBwPacket;

TEST_F(BlueWaveTest, OpensAreasIndexAndCounts) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  EXPECT_EQ(packet->facts.areaCount, 3u);
  EXPECT_EQ(packet->IndexWindowState().count, 2u);  // LOCAL has no messages and is in the .INF only
  const char* tags[] = {"MAIN", "LOCAL", "C_ECHO"};
  const char* titles[] = {"Main Board", "Local Chat", "C Programming"};
  for (uint32_t a = 1; a <= 3; ++a) {
    EXPECT_EQ(packet->GetAreaTag(a), tags[a - 1]);
    EXPECT_EQ(packet->GetAreaTitle(a), titles[a - 1]);
  }
  EXPECT_TRUE(packet->IsAreaActive(1));
  EXPECT_FALSE(packet->IsAreaActive(2));
  EXPECT_EQ(packet->GetMessageCount("1"), 3u);
  EXPECT_EQ(packet->GetMessageCount("2"), 0u);
  EXPECT_EQ(packet->GetMessageCount("3"), 2u);
  EXPECT_EQ(packet->GetPersonalCount("1"), 1u);
  EXPECT_EQ(packet->GetPersonalCount("3"), 1u);
  EXPECT_FALSE(packet->SelectArea("2"));
  ASSERT_TRUE(packet->SelectArea("3"));
  EXPECT_EQ(packet->selection.firstMessage, 3u);  // the .MIX gives the byte offset 3 x 186

  EXPECT_STREQ(packet->facts.userName, "Demo User");
  EXPECT_STREQ(packet->facts.aliasName, "Demo");
  EXPECT_STREQ(packet->facts.sysopName, "Marta Lindqvist");
  EXPECT_STREQ(packet->facts.systemName, "Lighthouse Point BBS");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYBBS");
  EXPECT_EQ(packet->facts.knowsActiveAreas, 1);
}

TEST_F(BlueWaveTest, FlagsFileMarksMailToUserOrAliasInAnyCase) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  EXPECT_EQ(platform::FileSize(Work("MYBBS.xti")), 10);  // one word for each of the five messages
  const uint16_t expected[2][3] = {{model::kMsgPersonal, 0, 0}, {0, model::kMsgPersonal, 0}};
  const char* areas[] = {"1", "3"};
  for (int a = 0; a < 2; ++a) {
    ASSERT_TRUE(packet->SelectArea(areas[a]));
    for (uint32_t n = 1; n <= packet->GetMessageCount(areas[a]); ++n)
      EXPECT_EQ(packet->GetMessageFlags(n), expected[a][n - 1]) << "area " << areas[a] << " message " << n;
  }

  // Read marks survive a second opening.
  ASSERT_TRUE(packet->SelectArea("3"));
  packet->SetMessageFlags(1, model::kMsgRead);
  packet->Close();
  ASSERT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("3"));
  EXPECT_EQ(packet->GetMessageFlags(1), model::kMsgRead);
  EXPECT_EQ(packet->GetUnreadCount("3"), 1u);
}

// Areas of many records: the flags file, made by reading only each record's addressee through the
// record window, marks exactly the mail to the login or alias name, in any letter case.
TEST_F(BlueWaveTest, FlagsFileOfLongAreasMarksEveryPersonalMessage) {
  BwPacket p;
  p.loginName = "Demo User";
  p.aliasName = "Demo";
  for (int a = 1; a <= 3; ++a) {
    builders::BwArea area{std::to_string(a), "AREA" + std::to_string(a), "Area", builders::kBwAreaActive, 0, {}};
    for (int n = 1; n <= 600 * a; ++n) {  // the .FTI spans several windows
      const char* to = n % 7 == 0 ? "DEMO USER" : n % 11 == 0 ? "demo" : n % 13 == 0 ? "Demo Users" : "All";
      area.messages.push_back(testsupport::BwMsg("Sender", to, "Subject", "Text\n"));
    }
    p.areas.push_back(area);
  }
  ASSERT_EQ(Open(p), model::kOpenOk);
  std::vector<uint16_t> expected;
  for (const builders::BwArea& area : p.areas)
    for (const builders::BwMessage& m : area.messages)
      expected.push_back(builders::BwIsPersonal(p, m) ? model::kMsgPersonal : 0);
  const std::string bytes = testsupport::ReadBytes(Work("MYBBS.xti"));
  std::vector<uint16_t> words;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(uint16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
  EXPECT_EQ(words, expected);
}

TEST_F(BlueWaveTest, CapabilitiesComeFromTheHeader) {
  struct Case {
    uint16_t controlFlags, netmailFlags;
    uint8_t canForward, maxRequests, fileListType;
    uint8_t offline, requests, colour;
    uint8_t netmail[7];
  } cases[] = {
      {0x0000, 0x0000, 0, 0, 0, 1, 1, 0, {0, 0, 0, 0, 0, 0, 0}},
      {0x0003, 0x1E92, 1, 9, 2, 0, 0, 1, {1, 1, 1, 1, 1, 1, 1}},
      {0x0001, 0x1002, 1, 3, 1, 0, 1, 0, {1, 1, 0, 0, 0, 0, 0}},
      {0x0002, 0x0810, 0, 0, 2, 1, 0, 1, {0, 0, 0, 0, 0, 1, 1}},
      {0x0000, 0x0680, 0, 0, 0, 1, 1, 0, {0, 0, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    BwPacket p = SampleBwPacket();
    p.controlFlags = c.controlFlags;
    p.netmailFlags = c.netmailFlags;
    p.canForward = c.canForward;
    p.maxFileRequests = c.maxRequests;
    p.fileListType = c.fileListType;
    ASSERT_EQ(Open(p), model::kOpenOk);
    SCOPED_TRACE(testing::Message() << "control " << c.controlFlags << " netmail " << c.netmailFlags);
    EXPECT_EQ(packet->facts.canConfigureOffline, c.offline);
    EXPECT_EQ(packet->facts.canRequestFiles, c.requests);
    EXPECT_EQ(packet->facts.colourFileList, c.colour);
    EXPECT_EQ(packet->facts.canForward, c.canForward);
    EXPECT_EQ(packet->facts.maxFileRequests, c.maxRequests);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(packet->facts.netmailAllowed[i], c.netmail[i]) << "choice " << i;
    packet->Close();
  }
}

TEST_F(BlueWaveTest, NameAndSubjectLimitsFallBackWhenOutOfRange) {
  struct Case {
    uint8_t fromTo, subject, wantFromTo, wantSubject;
  } cases[] = {{0, 0, 35, 71}, {36, 72, 35, 71}, {1, 1, 1, 1}, {35, 71, 35, 71}, {20, 40, 20, 40}, {255, 255, 35, 71}};
  for (const Case& c : cases) {
    BwPacket p = SampleBwPacket();
    p.fromToLength = c.fromTo;
    p.subjectLength = c.subject;
    ASSERT_EQ(Open(p), model::kOpenOk);
    EXPECT_EQ(packet->facts.fromToLength, c.wantFromTo) << int(c.fromTo);
    EXPECT_EQ(packet->facts.subjectLength, c.wantSubject) << int(c.subject);
    packet->Close();
  }
}

TEST_F(BlueWaveTest, PacketBaseNameFromThePacketId) {
  struct Case {
    builders::BwPacketIdForm form;
    const char* id;
    const char* want;
  } cases[] = {
      {builders::BwPacketIdForm::kLengthPrefixed, "MYBBS", "MYBBS"},
      {builders::BwPacketIdForm::kLengthPrefixed, "A", "A"},
      {builders::BwPacketIdForm::kLengthPrefixed, "EIGHTCHR", "EIGHTCHR"},
      {builders::BwPacketIdForm::kText, "TEXTID", "TEXTID"},         // 'T' is no length of 1 to 8
      {builders::BwPacketIdForm::kEmpty, "", "OTHER"},               // older doors: the .INF file's name
      {builders::BwPacketIdForm::kLengthPrefixed, "../X", "OTHER"},  // never a path
      {builders::BwPacketIdForm::kText, "a/b", "OTHER"},
      // unzip would take these for patterns and unpack other boards' reply packets with this one's
      {builders::BwPacketIdForm::kLengthPrefixed, "A*", "OTHER"},
      {builders::BwPacketIdForm::kText, "B?BS", "OTHER"},
      {builders::BwPacketIdForm::kText, "[A-Z]BBS", "OTHER"},
      // the packet list's and the user's own files in the data directory
      {builders::BwPacketIdForm::kLengthPrefixed, "PACKETS", "OTHER"},
      {builders::BwPacketIdForm::kText, "Default", "OTHER"},
  };
  for (const Case& c : cases) {
    BwPacket p = SampleBwPacket();
    p.baseName = "OTHER";
    p.packetId = c.id;
    p.packetIdForm = c.form;
    model::PacketState().packetBaseName = "OTHER";
    ASSERT_EQ(Open(p), model::kOpenOk);
    EXPECT_EQ(model::PacketState().packetBaseName, c.want) << c.id;
    packet->Close();
  }
}

TEST_F(BlueWaveTest, RecordLengthFieldsSpaceTheRecords) {
  struct Case {
    uint16_t header, area, index, message;
  } cases[] = {
      {0, 0, 0, 0},            // older packets: the standard lengths
      {1230, 100, 14, 186},    // 20 bytes after each area record
      {1300, 80, 14, 186},     // a longer header
      {1400, 120, 14, 200},    // longer message records too
      {10, 10, 10, 10},        // too small: raised to the standard lengths
      {1230, 80, 20, 186},     // 6 bytes after each index record
      {1300, 100, 64, 200},    // every record longer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header << " " << c.area << " " << c.index << " " << c.message);
    BwPacket p = SampleBwPacket();
    p.infoHeaderLength = c.header;
    p.areaRecordLength = c.area;
    p.indexRecordLength = c.index;
    p.messageRecordLength = c.message;
    std::filesystem::remove(Work("MYBBS.xti"));
    ASSERT_EQ(Open(p), model::kOpenOk);
    ASSERT_EQ(packet->facts.areaCount, 3u);
    EXPECT_EQ(packet->IndexWindowState().count, 2u);
    EXPECT_EQ(packet->GetAreaTag(2), "LOCAL");
    EXPECT_EQ(packet->GetAreaTitle(3), "C Programming");
    EXPECT_EQ(packet->GetMessageCount("3"), 2u);
    EXPECT_EQ(packet->GetPersonalCount("3"), 1u);
    ASSERT_TRUE(packet->SelectArea("3"));
    ASSERT_TRUE(packet->SelectMessage(2));
    EXPECT_STREQ(model::CurrentHeader().from, "Anna Virtanen");
    EXPECT_EQ(packet->GetMessageFlags(2), model::kMsgPersonal);
    ASSERT_TRUE(packet->SelectArea("1"));
    EXPECT_STREQ(packet->GetMessageTo(3), "Olli Rantanen");
    packet->Close();
  }
}

TEST_F(BlueWaveTest, BulletinsReaderFilesThenBltThenTxt) {
  BwPacket p = SampleBwPacket();
  p.readerFiles = {"MYBBS.NWS", "GONE.BBS", "../escape.txt", "*.BBS", "news.txt"};
  p.files = {{"MYBBS.NWS", "news"},
             {"BLT2.ANS", "ansi"},
             {"BLT1.TXT", "rules"},
             {"NEWS.TXT", "more news"},
             {"README", "not a bulletin"}};
  builders::WriteBlueWavePacket(p, work);
  testsupport::WriteBytes(tmp.file("escape.txt"), "outside the work directory");
  std::tm tm{};
  tm.tm_year = 124, tm.tm_mon = 2, tm.tm_mday = 4, tm.tm_hour = 9, tm.tm_min = 7;
  const int64_t when = platform::FromBreakDown(tm);
  ASSERT_TRUE(platform::SetFileTime(Work("MYBBS.NWS"), when));

  ASSERT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenOk);
  // The same file may come twice: BLT1.TXT matches both patterns, news.txt is a reader file and a .TXT.
  std::vector<std::string> want = {"MYBBS.NWS", "news.txt", "BLT1.TXT", "BLT2.ANS", "BLT1.TXT", "NEWS.TXT"};
  EXPECT_EQ(packet->facts.bulletinNames, want);
  EXPECT_EQ(packet->facts.bulletinCount, want.size());
  ASSERT_EQ(packet->facts.bulletinDates.size(), want.size());
  EXPECT_EQ(packet->facts.bulletinDates[0], config::FormatFileDate(when));
}

TEST_F(BlueWaveTest, AtMost255Bulletins) {
  BwPacket p = SampleBwPacket();
  for (int i = 0; i < 150; ++i) p.files.push_back({"BLT" + std::to_string(i) + ".TXT", "x"});
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.bulletinCount, 255);
  EXPECT_EQ(packet->facts.bulletinNames.size(), 255u);
}

TEST_F(BlueWaveTest, ReplyBuildingOpensOnlyTheHostInformation) {
  BwPacket p = SampleBwPacket();
  p.files = {{"BLT1.TXT", "rules"}};
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SaveInfo(data + "MYBBS.inf"));
  packet->Close();
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);

  model::PacketState().replyBuildMode = true;
  ASSERT_EQ(OpenPrefix(data + "MYBBS."), model::kOpenOk);
  EXPECT_EQ(packet->facts.areaCount, 3u);
  EXPECT_EQ(packet->GetAreaTag(3), "C_ECHO");
  EXPECT_STREQ(packet->facts.userName, "Demo User");
  EXPECT_STREQ(packet->facts.systemName, "Lighthouse Point BBS");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYBBS");
  EXPECT_FALSE(packet->IndexWindowState().file.IsOpen());
  EXPECT_FALSE(packet->MessageFileState().IsOpen());
  EXPECT_EQ(packet->facts.bulletinCount, 0);
  EXPECT_EQ(packet->TextWindowState().textBuffer.size(), 4096u);
  EXPECT_FALSE(std::filesystem::exists(data + "MYBBS.xti"));
  packet->Close();
  packet->Close();  // a second close does nothing
  EXPECT_FALSE(packet->AreaWindowState().file.IsOpen());
}

TEST_F(BlueWaveTest, FindsThePrefixOfTheInfFile) {
  EXPECT_FALSE(formats::FindBlueWavePrefix(work).has_value());
  testsupport::WriteBytes(Work("mybbs.inf"), "x");
  EXPECT_EQ(formats::FindBlueWavePrefix(work).value_or(""), Work("mybbs."));
  // A name the base name cannot come from is passed over; first in name order is "*", then "[".
  testsupport::WriteBytes(Work("*.INF"), "x");
  testsupport::WriteBytes(Work("[A-Z].INF"), "x");
  EXPECT_EQ(formats::FindBlueWavePrefix(work).value_or(""), Work("mybbs."));
  std::filesystem::remove(Work("mybbs.inf"));
  EXPECT_FALSE(formats::FindBlueWavePrefix(work).has_value());
}

}  // namespace
