// Opening a QWK packet: what CONTROL.DAT and DOOR.ID give the packet, the host information file with one
// area record per conference, the area index with its personal counts, bulletins, the message headers
// read through the index entries, and opening for reply building from the host information alone.
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/endian.h"
#include "tests/support/qwk_fixture.h"

namespace {

using testsupport::QwkMsg;
using testsupport::QwkTest;
using testsupport::ReadBytes;
using testsupport::SampleQwkPacket;
using testsupport::WriteBytes;

std::string CString(const std::string& bytes, size_t offset) { return std::string(bytes.c_str() + offset); }

TEST_F(QwkTest, ControlDatGivesNamesAndConferences) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Harbour Light BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Marta Lindqvist");
  EXPECT_STREQ(packet->facts.userName, "DEMO USER");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYQWK");
  EXPECT_EQ(packet->facts.fromToLength, 25);
  EXPECT_EQ(packet->facts.subjectLength, 25);
  EXPECT_EQ(packet->facts.canForward, 1);
  EXPECT_EQ(packet->facts.knowsActiveAreas, 0);
  EXPECT_EQ(packet->facts.canConfigureOffline, 0);
  EXPECT_EQ(packet->facts.mixedCase, 0);
  EXPECT_STREQ(qwk().controlName, "");

  ASSERT_EQ(packet->facts.areaCount, 4u);
  const char* numbers[] = {"0", "1", "2", "1000"};
  const char* titles[] = {"Main Board", "Local Chat", "E-Mail", "Offline Readers"};
  for (uint32_t a = 1; a <= 4; ++a) {
    const model::AreaRecord* area = packet->GetArea(a);
    EXPECT_STREQ(area->areaNumber, numbers[a - 1]);
    EXPECT_STREQ(area->areaTag, numbers[a - 1]);
    EXPECT_STREQ(area->areaTitle, titles[a - 1]);
    EXPECT_EQ(uint16_t(area->areaFlags), 0x0024);
    EXPECT_EQ(area->networkType, 0);
    EXPECT_EQ(packet->GetAreaAttributes(a), model::kAttrAnyName);
  }
}

// Generators that list conference names without their number lines, fewer conferences than the messages
// use, or none at all: every conference with messages still gets an area, named by its number when no
// name is known. A names-only list names conferences 0, 1, 2, ... in order.
TEST_F(QwkTest, EveryConferenceThatMessagesUseGetsAnArea) {
  using Areas = std::vector<std::pair<std::string, std::string>>;
  const Areas byNumber = {{"0", "0"}, {"2", "2"}, {"1000", "1000"}};
  struct Case {
    const char* what;
    std::function<void(builders::QwkPacket&)> build;
    bool removeControl;
    Areas areas;  // number and title of each area, in the area table's order
  } cases[] = {
      {"names without number lines",
       [](auto& p) {
         p.conferences.resize(3);
         p.conferenceNumberLines = false;
         p.ndxForm = builders::QwkNdxForm::kNone;
       },
       false, {{"0", "Main Board"}, {"1", "Local Chat"}, {"2", "E-Mail"}, {"1000", "1000"}}},
      {"names without number lines, the board's index files",
       [](auto& p) {
         p.conferences.resize(3);
         p.conferenceNumberLines = false;
       },
       false, {{"0", "Main Board"}, {"1", "Local Chat"}, {"2", "E-Mail"}, {"1000", "1000"}}},
      {"fewer conferences than the messages use",
       [](auto& p) {
         p.conferences = {{0, "Main Board"}};
         p.ndxForm = builders::QwkNdxForm::kNone;
       },
       false, {{"0", "Main Board"}, {"2", "2"}, {"1000", "1000"}}},
      {"fewer conferences, the board's index files", [](auto& p) { p.conferences = {{1000, "Offline Readers"}}; },
       false, {{"1000", "Offline Readers"}, {"0", "0"}, {"2", "2"}}},
      {"an empty conference list",
       [](auto& p) {
         p.conferences.clear();
         p.controlFiles.clear();
       },
       false, byNumber},
      {"no CONTROL.DAT", [](auto& p) { p.ndxForm = builders::QwkNdxForm::kNone; }, true, byNumber},
      {"a DOOR.ID of one line without \"=\"", [](auto& p) { p.doorIdText = "QMAIL\r\n"; }, false,
       {{"0", "Main Board"}, {"1", "Local Chat"}, {"2", "E-Mail"}, {"1000", "Offline Readers"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    builders::QwkPacket p = SampleQwkPacket();
    c.build(p);
    builders::WriteQwkPacket(p, work);
    if (c.removeControl) std::filesystem::remove(Work("CONTROL.DAT"));
    model::PacketState().packetBaseName = "MYQWK";
    ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
    Areas areas;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) areas.emplace_back(AreaNumber(a), packet->GetAreaTitle(a));
    EXPECT_EQ(areas, c.areas);
    EXPECT_EQ(packet->GetMessageCount("0"), 3u);
    EXPECT_EQ(packet->GetMessageCount("2"), 1u);
    EXPECT_EQ(packet->GetMessageCount("1000"), 2u);
    ASSERT_TRUE(packet->SelectArea("1000"));
    EXPECT_STREQ(packet->GetMessageFrom(2), "JONAS BERG");
    EXPECT_EQ(packet->facts.canConfigureOffline, 0);
    // Reply building later knows the same areas.
    EXPECT_EQ(platform::FileSize(data + "MYQWK.inf"), int64_t(1230 + 80 * c.areas.size()));
    Reopen();
  }
}

// A QWKE board's HEADERS.DAT gives the whole fields, in the message list and the selected message alike;
// the same fields in lines at the top of a text are not shown again.
TEST_F(QwkTest, QwkeBoardsGiveTheWholeFields) {
  const builders::QwkPacket p = testsupport::QwkePacket();
  const builders::QwkMessage& faq = p.messages[4];
  for (bool headersDat : {true, false}) {
    SCOPED_TRACE(headersDat ? "HEADERS.DAT" : "header lines only");
    builders::QwkPacket board = p;
    board.headersDat = headersDat;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    ASSERT_EQ(Open(board), model::kOpenOk);
    ASSERT_TRUE(packet->SelectArea("1000"));
    const std::string cutFrom = faq.from.substr(0, 25), cutSubject = faq.subject.substr(0, 25);
    EXPECT_EQ(packet->GetMessageSubject(1), headersDat ? faq.subject : cutSubject);
    EXPECT_EQ(packet->GetMessageFrom(1), headersDat ? faq.from : cutFrom);
    EXPECT_EQ(packet->GetMessageTo(1), headersDat ? faq.to : faq.to.substr(0, 25));
    EXPECT_EQ(packet->GetMessageFrom(2), std::string("JONAS BERG"));

    ASSERT_TRUE(packet->SelectMessage(1));
    const model::MessageHeader& h = model::CurrentHeader();
    EXPECT_EQ(std::string(h.subject), headersDat ? faq.subject : cutSubject);
    // The lines at the top give the whole fields too, and are not shown.
    ASSERT_TRUE(packet->LoadText());
    EXPECT_EQ(std::string(h.subject), faq.subject);
    EXPECT_EQ(std::string(h.from), faq.from);
    EXPECT_EQ(std::string(h.to), faq.to);
    char line[256];
    EXPECT_STREQ(packet->GetTextLine(line, 1), "Line 1 of the long answer, to fill a few blocks.");

    // Short fields stay as the header has them.
    ASSERT_TRUE(packet->SelectArea("0"));
    ASSERT_TRUE(packet->SelectMessage(2));
    EXPECT_STREQ(h.subject, "Maintenance");
    EXPECT_STREQ(h.from, "OLLI RANTANEN");
    ASSERT_TRUE(packet->SelectArea("2"));
    EXPECT_EQ(packet->GetMessageSubject(1), headersDat ? p.messages[3].subject : p.messages[3].subject.substr(0, 25));
    Reopen();
  }
}

TEST_F(QwkTest, DamagedHeadersDatGivesWhatItCan) {
  const builders::QwkPacket p = testsupport::QwkePacket();
  builders::WriteQwkPacket(p, work);
  const std::string good = ReadBytes(Work("HEADERS.DAT"));
  ASSERT_GT(good.find("Sender: Peter Holm of"), good.size() / 2);
  WriteBytes(Work("HEADERS.DAT"), std::string("[zz]\r\nSubject: nowhere\r\nno colon here\r\n[\r\n[80000000]\r\n") +
                                      "Subject: " + std::string(400, 's') + "\r\n" + good.substr(0, good.size() / 2));
  model::PacketState().packetBaseName = "MYQWK";
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("0"));
  EXPECT_STREQ(packet->GetMessageSubject(1), "Welcome");
  ASSERT_TRUE(packet->SelectArea("1000"));
  // The section of the long message was cut off: the header's copies, then the text's lines.
  EXPECT_EQ(std::string(packet->GetMessageSubject(1)).size(), 25u);
  ASSERT_TRUE(packet->SelectMessage(1));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(std::string(model::CurrentHeader().subject), p.messages[4].subject);
}

TEST_F(QwkTest, HostInformationFileIsWrittenWhileOpening) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  const std::string inf = ReadBytes(data + "MYQWK.inf");
  ASSERT_EQ(inf.size(), 1230u + 4 * 80);
  EXPECT_EQ(uint8_t(inf[0]), 0);  // QWK
  EXPECT_EQ(uint8_t(inf[75]), 1);  // the packet's archiver
  EXPECT_EQ(CString(inf, 76), "DEMO USER");
  EXPECT_EQ(CString(inf, 192), "Marta Lindqvist");
  EXPECT_EQ(CString(inf, 235), "Harbour Light BBS");
  const auto* bytes = reinterpret_cast<const uint8_t*>(inf.data());
  EXPECT_EQ(platform::GetU16(bytes + 301), 1);  // QWK marker
  EXPECT_EQ(platform::GetU16(bytes + 976), 1230);
  EXPECT_EQ(platform::GetU16(bytes + 978), 80);
  EXPECT_EQ(platform::GetU16(bytes + 980), 14);
  EXPECT_EQ(platform::GetU16(bytes + 982), 186);
  EXPECT_EQ(bytes[984], 1);
  EXPECT_EQ(bytes[985], 25);
  EXPECT_EQ(bytes[986], 25);
  EXPECT_EQ(CString(inf, 987), "MYQWK");
  EXPECT_EQ(CString(inf, 1230 + 3 * 80), "1000");
  EXPECT_EQ(CString(inf, 1230 + 3 * 80 + 27), "Offline Readers");
}

TEST_F(QwkTest, TheBoardIdNamesTheBoardsFilesNotThePacketFileName) {
  builders::WriteQwkPacket(SampleQwkPacket(), work);
  model::PacketState().packetBaseName = "MYQWK7";
  ASSERT_EQ(OpenPrefix(work + "MYQWK7."), model::kOpenOk);
  EXPECT_EQ(model::PacketState().packetBaseName, "MYQWK");
  EXPECT_GT(platform::FileSize(data + "MYQWK.inf"), 0);
  EXPECT_GT(platform::FileSize(work + "MYQWK7.xti"), 0);
  EXPECT_GT(platform::FileSize(work + "MYQWK7.mix"), 0);
}

TEST_F(QwkTest, AreaIndexHasTheConferencesWithMessagesInNumberOrder) {
  builders::QwkPacket p = SampleQwkPacket();
  // MESSAGES.DAT out of conference order: the area index still goes by number.
  std::swap(p.messages[0], p.messages[4]);
  ASSERT_EQ(Open(p), model::kOpenOk);
  const std::string mix = ReadBytes(work + "MYQWK.mix");
  ASSERT_EQ(mix.size(), 3u * 14);
  struct Expected {
    const char* number;
    uint16_t count, personal;
    uint32_t before;
  } expected[] = {{"0", 3, 1, 0}, {"2", 1, 1, 3}, {"1000", 2, 0, 4}};
  for (size_t i = 0; i < 3; ++i) {
    model::AreaIndexRecord r;
    platform::RecordFromBytes(r, mix.data() + 14 * i);
    EXPECT_STREQ(r.areaNumber, expected[i].number);
    EXPECT_EQ(uint16_t(r.messageCount), expected[i].count);
    EXPECT_EQ(uint16_t(r.personalCount), expected[i].personal);
    EXPECT_EQ(uint32_t(r.firstMessageRef), expected[i].before);
  }
  EXPECT_EQ(packet->GetMessageCount("1"), 0u);
  EXPECT_FALSE(packet->SelectArea("1"));
  // The flags file agrees: personal mail, and nothing else, has the personal flag.
  ASSERT_TRUE(packet->SelectArea("0"));
  EXPECT_EQ(packet->GetMessageFlags(1), 0);
  EXPECT_EQ(packet->GetMessageFlags(3), model::kMsgPersonal);  // the welcome, now the last of its conference
  ASSERT_TRUE(packet->SelectArea("1000"));
  EXPECT_EQ(packet->GetMessageFlags(1), 0);
  ASSERT_TRUE(packet->SelectArea("2"));
  EXPECT_EQ(packet->GetMessageFlags(1), model::kMsgPersonal);
}

TEST_F(QwkTest, PersonalCountKnowsTheAliasOfThePreferences) {
  config::PreferenceRecord r = config::BuiltInPreferences();
  platform::SetFieldText(r.aliasName, "Olli Rantanen");
  ASSERT_TRUE(config::SavePreferences(1, "", "", r));
  config::ResetPreferences();
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  EXPECT_EQ(packet->GetPersonalCount("0"), 2u);
  EXPECT_EQ(packet->GetPersonalCount("1000"), 0u);
  EXPECT_STREQ(packet->facts.aliasName, "Olli Rantanen");
}

TEST_F(QwkTest, HeadersAreReadThroughTheIndexEntries) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("0"));
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(uint32_t(h.number), 101u);
  EXPECT_STREQ(h.from, "MARTA LINDQVIST");
  EXPECT_STREQ(h.to, "DEMO USER");
  EXPECT_STREQ(h.subject, "Welcome");
  EXPECT_STREQ(h.dateText, "03-10-24 09:15");
  EXPECT_EQ(uint16_t(h.messageFlags), model::kMessagePrivate);
  EXPECT_EQ(uint32_t(h.replyTo), 0u);
  EXPECT_EQ(uint32_t(h.nextReply), 0u);
  EXPECT_EQ(uint16_t(h.area), 0x2020);  // QWK does not carry it: the blank fill
  EXPECT_EQ(uint32_t(h.textOffset), 2u * 128);  // after the header at block 2
  EXPECT_EQ(uint32_t(h.textLength), 128u);
  EXPECT_EQ(packet->selection.textOffset, 256u);
  EXPECT_EQ(packet->selection.textLength, 128u);

  ASSERT_TRUE(packet->SelectMessage(3));
  EXPECT_EQ(uint32_t(h.number), 3u);
  EXPECT_EQ(uint32_t(h.replyTo), 102u);
  EXPECT_EQ(uint16_t(h.messageFlags), 0);

  ASSERT_TRUE(packet->SelectArea("2"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(uint16_t(h.messageFlags), model::kMessagePrivate);  // '*'

  // The FAQ runs over many blocks; the header counts them.
  ASSERT_TRUE(packet->SelectArea("1000"));
  ASSERT_TRUE(packet->SelectMessage(1));
  const std::string faq = SampleQwkPacket().messages[4].text;
  EXPECT_EQ(uint32_t(h.textLength), (faq.size() + 127) / 128 * 128);
  EXPECT_EQ(packet->GetMessageNumber(2), 6u);
  EXPECT_STREQ(packet->GetMessageFrom(2), "JONAS BERG");
  EXPECT_STREQ(packet->GetMessageTo(2), "PETER HOLM");
  EXPECT_STREQ(packet->GetMessageSubject(1), "Offline Readers FAQ");
  EXPECT_EQ(packet->GetMessageNumber(2), 6u);
  EXPECT_STREQ(packet->GetMessageFrom(2), "JONAS BERG");
  EXPECT_EQ(uint32_t(h.number), 6u);  // the getters leave message 2's number in the header
  EXPECT_STREQ(packet->GetMessageFrom(3), "");  // past the area's messages
  EXPECT_EQ(packet->GetMessageNumber(0), 0u);
}

TEST_F(QwkTest, SubjectsLoseReWhenThePreferenceSaysSo) {
  for (bool strip : {true, false}) {
    SCOPED_TRACE(strip);
    config::PreferenceRecord r = config::BuiltInPreferences();
    r.readFlags = strip ? (r.readFlags | config::kPrefStripRe) : (r.readFlags & ~config::kPrefStripRe);
    ASSERT_TRUE(config::SavePreferences(1, "", "", r));
    config::ResetPreferences();
    ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
    const char* expected = strip ? "Offline Readers FAQ" : "Re: Offline Readers FAQ";
    ASSERT_TRUE(packet->SelectArea("1000"));
    EXPECT_STREQ(packet->GetMessageSubject(2), expected);
    ASSERT_TRUE(packet->SelectMessage(2));
    EXPECT_STREQ(model::CurrentHeader().subject, expected);
    Reopen();
  }
}

TEST_F(QwkTest, AValidHeaderTableAnswersInsteadOfThePacket) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("0"));
  model::MessageHeader entry{};
  platform::SetFieldText(entry.from, "From the table");
  platform::SetFieldText(entry.to, "To the table");
  platform::SetFieldText(entry.subject, "Subject of the table");
  entry.number = 4242;
  entry.textOffset = 256;
  entry.textLength = 1000000;  // reaches past the end of MESSAGES.DAT
  model::HeaderTable().Reset(1);
  model::HeaderTable().Set(1, entry);
  model::HeaderTable().valid = true;
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_STREQ(model::CurrentHeader().from, "From the table");
  EXPECT_LE(int64_t(packet->selection.textOffset) + packet->selection.textLength,
            platform::FileSize(Work("MESSAGES.DAT")));
  EXPECT_EQ(packet->GetMessageNumber(1), 4242u);
  EXPECT_STREQ(packet->GetMessageTo(1), "To the table");
  EXPECT_STREQ(packet->GetMessageSubject(1), "Subject of the table");
  // Message 2 is not in the table: read from the packet.
  EXPECT_STREQ(packet->GetMessageFrom(2), "OLLI RANTANEN");
  model::HeaderTable() = model::HeaderTableState{};
}

TEST_F(QwkTest, DoorIdAndSettingsDecideAreaChangesAndMixedCase) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> door;
    uint16_t packetFlags;
    const char* controlName;
    uint8_t canConfigure, mixedCase;
  } cases[] = {
      {"no door.id", {}, 0, "", 0, 0},
      {"add and drop", {{"CONTROLNAME", "MYQWK"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}}, 0, "MYQWK", 1, 0},
      {"only add", {{"CONTROLNAME", "MYQWK"}, {"CONTROLTYPE", "ADD"}}, 0, "MYQWK", 0, 0},
      {"mixed case from the door", {{"MIXEDCASE", "YES"}}, 0, "", 0, 1},
      {"mixed case always", {}, config::kQwkAlwaysMixedCase, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    config::Cfg().packetFlags = c.packetFlags;
    builders::QwkPacket p = SampleQwkPacket();
    p.doorId = c.door;
    ASSERT_EQ(Open(p), model::kOpenOk);
    EXPECT_STREQ(qwk().controlName, c.controlName);
    EXPECT_EQ(packet->facts.canConfigureOffline, c.canConfigure);
    EXPECT_EQ(packet->facts.mixedCase, c.mixedCase);
    Reopen();
  }
}

TEST_F(QwkTest, BulletinsNamedByControlDatComeFirst) {
  builders::QwkPacket p = SampleQwkPacket();
  p.controlFiles = {"HELLO", "NEWS", "GOODBYE"};
  p.files = {{"GOODBYE", "Bye.\r\n"}, {"BLT-0.2", "Two\r\n"}, {"HELLO", "Hi.\r\n"}, {"BLT-0.1", "One\r\n"},
             {"RULES.TXT", "Rules\r\n"}, {"BLTX.1", "not a bulletin name\r\n"}};
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(packet->facts.bulletinNames,
            (std::vector<std::string>{"HELLO", "GOODBYE", "BLT-0.1", "BLT-0.2", "RULES.TXT"}));
  EXPECT_EQ(packet->facts.bulletinCount, 5);
  ASSERT_EQ(packet->facts.bulletinDates.size(), 5u);
  EXPECT_FALSE(packet->facts.bulletinDates[0].empty());
}

TEST_F(QwkTest, ReplyBuildingOpensTheHostInformationAlone) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  Reopen();
  std::filesystem::remove_all(work);
  model::PacketState().replyBuildMode = true;
  model::PacketState().packetBaseName = "MYQWK";
  ASSERT_EQ(OpenPrefix(data + "MYQWK."), model::kOpenOk);
  EXPECT_EQ(model::PacketState().packetBaseName, "MYQWK");
  EXPECT_STREQ(packet->facts.userName, "DEMO USER");
  EXPECT_STREQ(packet->facts.systemName, "Harbour Light BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Marta Lindqvist");
  EXPECT_EQ(packet->facts.areaCount, 4u);
  EXPECT_EQ(packet->GetAreaTitle(4), "Offline Readers");
  EXPECT_EQ(packet->GetAreaTag(4), "1000");
  EXPECT_EQ(packet->facts.fromToLength, 25);
  EXPECT_EQ(packet->IndexWindowState().count, 0u);
  EXPECT_FALSE(packet->SelectArea("0"));
  // The host information stays as it was.
  EXPECT_EQ(platform::FileSize(data + "MYQWK.inf"), 1230 + 4 * 80);
  packet->Close();
  model::PacketState().replyBuildMode = false;

  model::PacketState().replyBuildMode = true;
  EXPECT_EQ(OpenPrefix(data + "OTHER."), model::kOpenMissingFiles);
  model::PacketState().replyBuildMode = false;
}

// What DOOR.ID says travels with the board's host information: reply building can still send area
// changes to the door's control name, and knows the door takes mixed case.
TEST_F(QwkTest, ReplyBuildingKeepsWhatTheDoorSaid) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> door;
    const char* controlName;
    bool configures, mixedCase;
  };
  const Case cases[] = {
      {"no DOOR.ID", {}, "", false, false},
      {"a door taking ADD and DROP in mixed case",
       {{"CONTROLNAME", "QMAIL"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}, {"MIXEDCASE", "YES"}},
       "QMAIL", true, true},
      {"a door taking ADD alone", {{"CONTROLNAME", "MARKMAIL"}, {"CONTROLTYPE", "ADD"}}, "MARKMAIL", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    builders::QwkPacket p = SampleQwkPacket();
    p.doorId = c.door;
    ASSERT_EQ(Open(p), model::kOpenOk);
    Reopen();
    model::PacketState().replyBuildMode = true;
    model::PacketState().packetBaseName = "MYQWK";
    ASSERT_EQ(OpenPrefix(data + "MYQWK."), model::kOpenOk);
    auto* qwk = static_cast<formats::QwkPacket*>(packet.get());
    EXPECT_STREQ(qwk->controlName, c.controlName);
    EXPECT_EQ(packet->facts.canConfigureOffline != 0, c.configures);
    EXPECT_EQ(packet->facts.mixedCase != 0, c.mixedCase);
    packet->Close();
    model::PacketState().replyBuildMode = false;
  }
}

}  // namespace
