// Opening a Hippo packet: the rules of its text (dates, status words, lines), each command, the area
// table from the board's list or made up from the messages, the saved list of an earlier packet, and
// damaged input.
#include <filesystem>
#include <string>
#include <vector>

#include "formats/hippo/lines.h"
#include "model/infoblock.h"
#include "platform/endian.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/hippo_fixture.h"

namespace {

using testsupport::HippoMsg;
using testsupport::HippoTest;
using testsupport::ReadBytes;
using testsupport::SampleHippoPacket;
using testsupport::WriteBytes;

TEST(HippoRules, DateGoesIntoMonthDayYearFormWithoutTakingTextFromOutsideTheValue) {
  struct Case {
    const char* value;
    const char* shown;
  } cases[] = {
      {"19940327151554", "03-27-94 15:15"},  // as the boards write it, with seconds
      {"199403271515", "03-27-94 15:15"},
      {" 199403271515 ", "03-27-94 15:15"},
      {"19940327", "03-27-94 00:00"},  // the date alone
      {"1994032715", "03-27-94 15:00"},
      {"1994032", ""},  // too short for a date
      {"", ""},
      {"1994-03-27 15:15", ""},  // not the board's form
      {"abcdefghijkl", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::hippo::DateText(c.value), c.shown) << c.value;
}

TEST(HippoRules, StatusAndAccessWordsSetTheAreaFlags) {
  using formats::hippo::ApplyAccessWords;
  using formats::hippo::ApplyStatusWords;
  const uint16_t start = formats::hippo::kInfoAreaStartFlags;
  struct Case {
    const char* status;
    const char* access;
    uint16_t flags;
  } cases[] = {
      {"", "", 0x0040},
      {"NET", "", 0x0048},
      {"mail", "", 0x0090},  // private allowed, public not
      {"Mail, Private", "", 0x0090},
      {"PRIVATE", "", 0x0000},
      {"NOTAGLINE", "", 0x0140},
      {"", "Member", 0x0041},
      {"", "MEMBER, WRITE", 0x0061},
      {"NET , MAIL", "WRITE", 0x00B8},
      {"NETWORK", "MEMBERS", 0x0040},  // whole words only
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyAccessWords(ApplyStatusWords(start, c.status), c.access), c.flags) << c.status << "/" << c.access;
}

TEST(HippoRules, LinesAreReadWholeAndACrBeforeTheLfBelongsToTheLineEnd) {
  testsupport::TempDir tmp;
  std::string longLine(200000, 'x');
  WriteBytes(tmp.file("t.hd"), "one\r\ntwo\nthree\rstill three\r\n" + longLine + "\r\nlast");
  platform::File file(tmp.file("t.hd"), "rb");
  formats::hippo::LineReader reader(file);
  std::string line;
  std::vector<std::string> lines;
  while (reader.Next(line, std::string::npos)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\rstill three", longLine, "last"}));

  // A CR that ends one read of the file and the LF that starts the next are one line end.
  reader.Rewind();
  std::string pending;
  uint64_t bytes = 0;
  bool written = true;
  platform::File out(tmp.file("out"), "wb");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(reader.CopyLine(pending, out, bytes, written));
  out.Write(pending);
  out.Close();
  EXPECT_EQ(ReadBytes(tmp.file("out")), "one\rtwo\rthree\rstill three\r" + longLine + "\r");
  EXPECT_EQ(bytes, 4u + 4u + 18u + longLine.size() + 1u);
}

TEST_F(HippoTest, InfoGivesTheBoardsNamesAndItsAreaList) {
  builders::HippoPacket p = SampleHippoPacket();
  p.info->userName = "Demo Q. User";
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Sunrise BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Aino Lehtonen");
  EXPECT_STREQ(packet->facts.userName, "Demo Q. User");
  EXPECT_EQ(packet->facts.fromToLength, 35);
  EXPECT_EQ(packet->facts.subjectLength, 71);
  EXPECT_EQ(packet->facts.canConfigureOffline, 1);
  EXPECT_EQ(packet->facts.knowsActiveAreas, 1);
  EXPECT_EQ(hippo().hippoAreaTypes, 1);
  EXPECT_EQ(packet->CommonAreaKind(), nullptr);

  ASSERT_EQ(packet->facts.areaCount, 4u);
  const char* titles[] = {"Main Board", "Netmail", "Offline Readers", "Chatter"};
  const uint16_t flags[] = {0x0061, 0x00B9, 0x0169, 0x0060};
  for (uint32_t a = 1; a <= 4; ++a) {
    const model::AreaRecord* area = packet->GetArea(a);
    EXPECT_EQ(platform::FieldText(area->areaNumber), std::to_string(a));
    EXPECT_EQ(platform::FieldText(area->areaTag), std::to_string(a));
    EXPECT_STREQ(area->areaTitle, titles[a - 1]);
    EXPECT_EQ(uint16_t(area->areaFlags), flags[a - 1]) << a;
  }
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
  // The board calls the user by another name: "Demo User" is not it.
  EXPECT_EQ(packet->GetPersonalCount("1"), 0u);
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);
  EXPECT_EQ(packet->GetMessageCount("3"), 1u);
  EXPECT_EQ(packet->GetMessageCount("4"), 0u);

  // The area list is kept in the data directory with the packet information block.
  const std::string saved = ReadBytes(data + "SUNRISE.inf");
  ASSERT_EQ(saved.size(), model::kPacketInfoSize + 4 * 80);
  model::PacketInfoBlock block;
  platform::RecordFromBytes(block, reinterpret_cast<const uint8_t*>(saved.data()));
  EXPECT_EQ(block.version, 254);
  EXPECT_EQ(block.archiverType, 1);
  EXPECT_STREQ(block.loginName, "Demo User");
  EXPECT_STREQ(block.sysopName, "Aino Lehtonen");
  EXPECT_STREQ(block.systemName, "Sunrise BBS");
  EXPECT_EQ(uint16_t(block.zone), 2);
  EXPECT_EQ(uint16_t(block.net), 222);
  EXPECT_EQ(uint16_t(block.node), 151);
  EXPECT_EQ(uint16_t(block.point), 3);
  EXPECT_EQ(uint16_t(block.infoHeaderLength), 1230);
  EXPECT_EQ(uint16_t(block.areaRecordLength), 80);
  EXPECT_EQ(uint16_t(block.indexRecordLength), 14);
  EXPECT_EQ(uint16_t(block.messageRecordLength), 186);
  EXPECT_EQ(block.usesUploadFile, 1);
  EXPECT_EQ(block.fromToLength, 35);
  EXPECT_EQ(block.subjectLength, 71);
  EXPECT_STREQ(block.packetId, "SUNRISE");
  EXPECT_EQ(saved.substr(model::kPacketInfoSize + 80 + 27, 8), std::string("Netmail\0", 8));
}

TEST_F(HippoTest, MessagesGiveTheirHeadersAndTexts) {
  ASSERT_EQ(Open(SampleHippoPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(uint32_t(h.number), 101u);
  EXPECT_STREQ(h.from, "Aino Lehtonen");
  EXPECT_STREQ(h.to, "Demo User");
  EXPECT_STREQ(h.subject, "Welcome");
  EXPECT_STREQ(h.dateText, "03-10-24 09:15");
  EXPECT_EQ(uint16_t(h.messageFlags), 0);
  ASSERT_TRUE(packet->LoadText());
  char line[256];
  EXPECT_STREQ(packet->GetTextLine(line, 1), "Hello Demo User,");
  EXPECT_STREQ(packet->GetTextLine(line, 2), "welcome!");
  EXPECT_EQ(packet->selection.textLength, 26u);

  EXPECT_EQ(packet->GetMessageNumber(2), 102u);
  EXPECT_STREQ(packet->GetMessageFrom(2), "Olli Rantanen");
  EXPECT_STREQ(packet->GetMessageTo(2), "All");
  EXPECT_STREQ(packet->GetMessageSubject(2), "Maintenance");
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_EQ(uint32_t(h.nextReply), 103u);

  ASSERT_TRUE(packet->SelectArea("2"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(uint16_t(h.messageFlags), model::kMessagePrivate);
  EXPECT_STREQ(h.dateText, "12-24-23 18:30");
  EXPECT_EQ(uint16_t(h.area), 2);

  // The raw text for the ANSI viewer.
  const std::optional<std::string> ansi = packet->WriteAnsiFile();
  ASSERT_TRUE(ansi);
  EXPECT_EQ(ReadBytes(*ansi), "On hold.\r");
}

TEST_F(HippoTest, WithoutAreaListTheAreasAreMadeUpInOrderOfAppearance) {
  builders::HippoPacket p = SampleHippoPacket();
  p.info.reset();
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(hippo().hippoAreaTypes, 0);
  EXPECT_EQ(packet->facts.knowsActiveAreas, 0);
  EXPECT_STREQ(packet->CommonAreaKind(), "Hippo");
  EXPECT_STREQ(packet->facts.systemName, "<unknown>");
  ASSERT_EQ(packet->facts.areaCount, 3u);
  const char* titles[] = {"Main Board", "Netmail", "Offline Readers"};
  for (uint32_t a = 1; a <= 3; ++a) {
    EXPECT_STREQ(packet->GetArea(a)->areaTitle, titles[a - 1]);
    EXPECT_EQ(uint16_t(packet->GetArea(a)->areaFlags), 0x0021);
    EXPECT_EQ(packet->GetMessageCount(std::to_string(a).c_str()), a == 1 ? 2u : 1u);
  }
  // Both names compare with the user's in upper case.
  EXPECT_EQ(packet->GetPersonalCount("2"), 1u);
  EXPECT_FALSE(std::filesystem::exists(data + "SUNRISE.inf"));
  EXPECT_EQ(ReadBytes(work + "SUNRISE.inf").size(), model::kPacketInfoSize + 3 * 80);
}

TEST_F(HippoTest, MessagesNotGroupedByAreaAreReadAreaByArea) {
  builders::HippoPacket p;
  for (int i = 0; i < 150; ++i) {
    const char* area = i % 3 == 0 ? "Alpha" : i % 3 == 1 ? "Beta" : "Gamma";
    builders::HippoMessage m = HippoMsg(area, "From " + std::to_string(i), "All", "Subject " + std::to_string(i),
                                        "Text " + std::to_string(i) + "\n");
    m.number = uint32_t(i + 1);
    p.messages.push_back(m);
  }
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_EQ(packet->facts.areaCount, 3u);
  for (uint32_t a = 1; a <= 3; ++a) {
    const std::string number = std::to_string(a);
    ASSERT_EQ(packet->GetMessageCount(number.c_str()), 50u);
    ASSERT_TRUE(packet->SelectArea(number.c_str()));
    for (uint32_t n = 1; n <= 50; ++n) {
      const uint32_t i = (n - 1) * 3 + (a - 1);
      ASSERT_TRUE(packet->SelectMessage(n));
      ASSERT_EQ(uint32_t(model::CurrentHeader().number), i + 1);
      ASSERT_TRUE(packet->LoadText());
      char line[256];
      ASSERT_EQ(std::string(packet->GetTextLine(line, 1)), "Text " + std::to_string(i));
    }
  }
}

TEST_F(HippoTest, SixtyFiveMessagesGiveSixtyFiveHeaders) {
  builders::HippoPacket p;
  for (int i = 1; i <= 65; ++i) p.messages.push_back(HippoMsg("Main", "A", "B", "S" + std::to_string(i), "x\n"));
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(ReadBytes(work + "SUNRISE.idx").size(), 65u * 350u);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(65));
  EXPECT_STREQ(model::CurrentHeader().subject, "S65");
}

TEST_F(HippoTest, SavedAreaListServesTheNextPacketWithoutOne) {
  ASSERT_EQ(Open(SampleHippoPacket()), model::kOpenOk);
  CloseAndClear();
  builders::HippoPacket next = SampleHippoPacket();
  next.info.reset();
  next.messages.erase(next.messages.begin());  // Netmail's message first now
  std::swap(next.messages[0], next.messages[1]);
  ASSERT_EQ(Open(next), model::kOpenOk);
  EXPECT_EQ(hippo().hippoAreaTypes, 1);
  EXPECT_STREQ(packet->facts.systemName, "Sunrise BBS");
  ASSERT_EQ(packet->facts.areaCount, 4u);
  EXPECT_EQ(packet->GetMessageCount("1"), 1u);
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);
  EXPECT_EQ(packet->GetMessageCount("3"), 1u);
  ASSERT_TRUE(packet->SelectArea("2"));
  EXPECT_STREQ(packet->GetMessageFrom(1), "Henrik Sand");
}

TEST_F(HippoTest, AreaNamesTheSavedListLacksShowTheWindowAndGiveMadeUpAreas) {
  ASSERT_EQ(Open(SampleHippoPacket()), model::kOpenOk);
  CloseAndClear();
  builders::HippoPacket next;
  next.messages = {HippoMsg("Main Board", "A", "All", "One", "1\n"),
                   HippoMsg("Renamed Area", "B", "All", "Two", "2\n")};
  console().RecordScreens(true);
  Keys("x");
  ASSERT_EQ(Open(next), model::kOpenOk);
  EXPECT_TRUE(console().SawText("Area not found from list"));
  EXPECT_TRUE(console().SawText("Area: Renamed Area"));
  EXPECT_TRUE(console().SawText("ignoring the area information file."));
  EXPECT_EQ(hippo().hippoAreaTypes, 0);
  ASSERT_EQ(packet->facts.areaCount, 2u);
  EXPECT_STREQ(packet->GetArea(2)->areaTitle, "Renamed Area");
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);
  // The saved list stays for a packet that matches it again.
  EXPECT_EQ(ReadBytes(data + "SUNRISE.inf").size(), model::kPacketInfoSize + 4 * 80);
}

TEST_F(HippoTest, AreaListArrivingAfterTheMessagesSettlesTheirAreas) {
  builders::HippoPacket p = SampleHippoPacket();
  builders::HippoInfo info = *p.info;
  p.info.reset();
  p.messages.insert(p.messages.begin(), HippoMsg("Unlisted", "X", "All", "Lost?", "no\n"));
  p.tail = builders::HippoInfoCommand(info);
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(hippo().hippoAreaTypes, 1);
  ASSERT_EQ(packet->facts.areaCount, 5u);  // the board's four, and the one it did not list
  EXPECT_STREQ(packet->GetArea(5)->areaTitle, "Unlisted");
  EXPECT_EQ(packet->GetMessageCount("5"), 1u);
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
  ASSERT_TRUE(packet->SelectArea("3"));
  EXPECT_STREQ(packet->GetMessageSubject(1), "FAQ");
  EXPECT_FALSE(std::filesystem::exists(work + "SUNRISE.inf"));
}

TEST_F(HippoTest, BulletinsNewFilesAndOtherCommands) {
  builders::HippoPacket p = SampleHippoPacket();
  p.bulletins = {{7, "Rules\nBe nice.\n"}, {std::nullopt, "Second\n"}, {7, "Same number\n"}};
  p.newFiles = "FILE1.ZIP  A file\n";
  p.tail = "stray line\r\nCommand: File\r\nName: hello.txt\r\nLines: 2\r\nCommand: Message\r\nArea: Main Board\r\n" +
           builders::HippoNewFilesCommand("FILE2.ZIP  Another\n");
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.bulletinNames, (std::vector<std::string>{"7.bul", "2.bul", "8.bul"}));
  EXPECT_EQ(packet->facts.bulletinDates, (std::vector<std::string>{"<unknown>", "<unknown>", "<unknown>"}));
  EXPECT_EQ(packet->facts.bulletinCount, 3);
  EXPECT_EQ(ReadBytes(work + "7.bul"), "Rules\r\nBe nice.\r\n");
  EXPECT_EQ(ReadBytes(work + "newfiles.dat"), "FILE1.ZIP  A file\r\nFILE2.ZIP  Another\r\n");
  // The "File" command's two lines are passed over, not read as a message.
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
}

TEST_F(HippoTest, DamagedInputGivesTheReadableMessages) {
  builders::HippoPacket p;
  const std::string huge(10000, 'w');
  builders::HippoMessage longLine = HippoMsg("Main", "A", "All", "Long line", huge + "\nafter\n");
  builders::HippoMessage noArea = HippoMsg("Main", "B", "All", "No area", "Command: Message\nhidden\n");
  noArea.area.reset();
  builders::HippoMessage noTo = HippoMsg("Main", "C", "All", "No addressee", "text\n");
  noTo.to.reset();
  builders::HippoMessage overlong = HippoMsg("Main", "D", "All", "Claims more", "only line\n");
  overlong.claimedLines = 1000;
  p.messages = {longLine, noArea, noTo, overlong};
  for (int i = 0; i < 300; ++i) p.bulletins.push_back({std::nullopt, "Bulletin " + std::to_string(i) + "\n"});
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.bulletinCount, 255);
  EXPECT_EQ(packet->GetMessageCount("1"), 3u);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(packet->selection.textLength, 10000u + 7u);
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_STREQ(model::CurrentHeader().to, "All");
  EXPECT_STREQ(model::CurrentHeader().subject, "No addressee");
  ASSERT_TRUE(packet->SelectMessage(3));
  ASSERT_TRUE(packet->LoadText());
  char line[256];
  EXPECT_STREQ(packet->GetTextLine(line, 1), "only line");
  EXPECT_FALSE(packet->SelectMessage(4) && model::CurrentHeader().subject[0] != 0);
}

TEST_F(HippoTest, AnyCommandFileNameIsThePackets) {
  builders::HippoPacket p = SampleHippoPacket();
  p.fileName = "GRABFILE.HD";
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.areaCount, 4u);
  EXPECT_TRUE(std::filesystem::exists(work + "SUNRISE.idx"));
}

TEST_F(HippoTest, MissingCommandFileIsAMissingPacketFile) {
  EXPECT_EQ(OpenPacket(), model::kOpenMissingFiles);
}

TEST_F(HippoTest, EmptyOrStrayCommandFileOpensWithoutAreas) {
  for (const char* content : {"", "no commands here\r\n\x1A", "Command: Message\r\nArea: Cut short"}) {
    WriteBytes(work + "grabfile.hd", content);
    ASSERT_EQ(OpenPacket(), model::kOpenOk) << content;
    EXPECT_EQ(packet->facts.areaCount, 0u) << content;
    packet->Close();
  }
}

TEST_F(HippoTest, ReplyBuildingOpensTheSavedAreaListAlone) {
  ASSERT_EQ(Open(SampleHippoPacket()), model::kOpenOk);
  CloseAndClear();
  model::PacketState().replyBuildMode = true;
  packet = formats::CreateHippoPacket();
  ASSERT_EQ(packet->Open(data + "SUNRISE."), model::kOpenOk);
  model::PacketState().replyBuildMode = false;
  EXPECT_EQ(packet->facts.areaCount, 4u);
  EXPECT_STREQ(packet->facts.userName, "Demo User");
  EXPECT_STREQ(packet->facts.systemName, "Sunrise BBS");
  EXPECT_STREQ(packet->GetArea(2)->areaTitle, "Netmail");
  EXPECT_EQ(hippo().hippoAreaTypes, 1);
}

}  // namespace
