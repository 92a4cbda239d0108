// QWK packets written by other people's software (uqwk 1.8 and ENiGMA½ BBS): each unpacks with the real
// unzip and opens with its conferences, counts, names and texts as those programs wrote them.
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "platform/process.h"
#include "tests/support/qwk_fixture.h"

namespace {

using testsupport::QwkTest;

class QwkRealDataTest : public QwkTest {
 protected:
  // Unpacks realdata/<path> (beside the source tree, or where COR_REALDATA says) into the work directory
  // and opens it as the packet manager does.
  int OpenReal(const std::string& path, const std::string& baseName) {
    const char* dir = std::getenv("COR_REALDATA");
    const std::string root = dir ? std::string(dir) : std::string(COR_SOURCE_DIR) + "/../shared/realdata";
    const std::string archive = root + "/" + path;
    if (!std::filesystem::exists(archive)) return -1;
    if (platform::RunArgv({"unzip", "-q", "-o", "-j", archive, "-d", work}, true) != 0) return -2;
    model::PacketState().packetBaseName = baseName;
    return OpenPrefix(work + baseName + ".");
  }

  // Each area: its number, title, message count and personal count.
  using Area = std::tuple<std::string, std::string, uint32_t, uint32_t>;
  std::vector<Area> Areas() {
    std::vector<Area> areas;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = AreaNumber(a);
      areas.emplace_back(number, packet->GetAreaTitle(a), packet->GetMessageCount(number.c_str()),
                         packet->GetPersonalCount(number.c_str()));
    }
    return areas;
  }
  // The text lines of message n of the current area.
  std::vector<std::string> Lines(uint32_t n) {
    std::vector<std::string> lines;
    if (!packet->SelectMessage(n) || !packet->LoadText()) return lines;
    char line[256];
    for (uint32_t i = 1; i <= packet->message.lineCount; ++i) lines.push_back(packet->GetTextLine(line, i));
    return lines;
  }
  // Every text range of every message lies inside MESSAGES.DAT.
  void ExpectTextsInsideTheFile() {
    const int64_t size = platform::FileSize(Work("messages.dat"));
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = AreaNumber(a);
      if (!packet->SelectArea(number.c_str())) continue;
      for (uint32_t n = 1; n <= packet->GetMessageCount(number.c_str()); ++n) {
        ASSERT_TRUE(packet->SelectMessage(n));
        EXPECT_GT(packet->selection.textLength, 0u) << number << "/" << n;
        EXPECT_LE(int64_t(packet->selection.textOffset) + packet->selection.textLength, size) << number << "/" << n;
        EXPECT_TRUE(packet->LoadText());
      }
    }
  }
};

TEST_F(QwkRealDataTest, UqwkPacketWithMailOnlyInPersonalNdx) {
  const int result = OpenReal("uqwk/UQWKTEST.QWK", "UQWKTEST");
  if (result == -1) GTEST_SKIP() << "no real data";
  ASSERT_EQ(result, model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Example Shell BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Sam Sysop");
  EXPECT_STREQ(packet->facts.userName, "jsmith");
  EXPECT_EQ(model::PacketState().packetBaseName, "UQWKTEST");
  EXPECT_EQ(packet->facts.mixedCase, 0);
  EXPECT_EQ(packet->facts.bulletinCount, 0);  // WELCOME.DAT, NEWS.DAT and LOGOFF.DAT are not in the packet
  // The mail conference has no 003.ndx of its own: its index is built from MESSAGES.DAT.
  EXPECT_TRUE(std::filesystem::exists(Work("003.ndx")));
  EXPECT_EQ(Areas(), (std::vector<Area>{{"0", "comp.mail.offli", 4, 0}, {"2", "alt.test.offlin", 4, 0},
                                        {"3", "Email", 10, 0}}));
  ExpectTextsInsideTheFile();

  ASSERT_TRUE(packet->SelectArea("0"));
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(uint32_t(h.number), 0u);  // uqwk counts from 0
  EXPECT_STREQ(h.from, "eve@example.com");
  EXPECT_STREQ(h.to, "ALL");
  EXPECT_STREQ(h.subject, "Which offline reader do y");
  EXPECT_STREQ(h.dateText, "03-15-95 09:30");
  EXPECT_EQ(uint16_t(h.messageFlags), 0);
  EXPECT_EQ(packet->selection.textLength, 4u * 128);
  const std::vector<std::string> lines = Lines(1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Path: news.example.com!not-for-mail");
  EXPECT_EQ(lines[1], "From: Eve Poster <eve@example.com>");
  EXPECT_EQ(lines.back(), "Eve");

  ASSERT_TRUE(packet->SelectArea("3"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(uint16_t(h.messageFlags), model::kMessagePrivate);  // '+'
  EXPECT_STREQ(h.from, "alice@example.org");
  EXPECT_STREQ(packet->GetMessageTo(2), "Alice Example <alice@exam");
  // The 46-block message with a 5000-character line wraps at the screen width.
  ASSERT_TRUE(packet->SelectMessage(5));
  EXPECT_EQ(packet->selection.textLength, 45u * 128);
  for (const std::string& line : Lines(5)) EXPECT_LT(line.size(), 80u);
}

TEST_F(QwkRealDataTest, UqwkPacketWithDoorIdAndAnEmptyConference) {
  const int result = OpenReal("uqwk/UQWKTEST-NOHDR.QWK", "UQWKTEST");
  if (result == -1) GTEST_SKIP() << "no real data";
  ASSERT_EQ(result, model::kOpenOk);
  EXPECT_STREQ(qwk().controlName, "UQWK");
  EXPECT_EQ(packet->facts.mixedCase, 1);
  EXPECT_EQ(packet->facts.canConfigureOffline, 0);  // no CONTROLTYPE lines
  EXPECT_EQ(Areas(), (std::vector<Area>{{"0", "comp.mail.offli", 4, 0},
                                        {"1", "local.empty", 0, 0},
                                        {"2", "alt.test.offlin", 4, 0},
                                        {"3", "Email", 10, 0}}));
  // Every conference with messages has its index: none is built.
  EXPECT_FALSE(std::filesystem::exists(Work("001.ndx")));
  ExpectTextsInsideTheFile();
  ASSERT_TRUE(packet->SelectArea("2"));
  const std::vector<std::string> lines = Lines(1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(model::CurrentHeader().subject, std::string("Test avec accents: \xe9t\xe9, N"));
}

TEST_F(QwkRealDataTest, EnigmaPacketsWithConferencesFrom1000) {
  for (const char* name : {"enigma-bbs/EXNODE.QWK", "enigma-bbs/EXNODE-PLAIN.QWK"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const int result = OpenReal(name, "EXNODE");
    if (result == -1) GTEST_SKIP() << "no real data";
    ASSERT_EQ(result, model::kOpenOk);
    EXPECT_STREQ(packet->facts.systemName, "Example Node BBS");
    EXPECT_STREQ(packet->facts.sysopName, "Sam Sysop");
    EXPECT_STREQ(packet->facts.userName, "jsmith");
    EXPECT_EQ(model::PacketState().packetBaseName, "EXNODE");
    EXPECT_EQ(Areas(), (std::vector<Area>{{"0", "undefined - Private", 2, 2},
                                          {"1000", "Local - General", 5, 1},
                                          {"1002", "FidoNet - RU.TEST", 3, 0}}));
    EXPECT_TRUE(packet->facts.bulletinNames.empty());  // HELLO, BBSNEWS and GOODBYE are not in the packet
    ExpectTextsInsideTheFile();

    // The active byte is 0xFF, not 0xE1; the messages read all the same.
    const bool qwke = std::string(name).find("PLAIN") == std::string::npos;
    ASSERT_TRUE(packet->SelectArea("1000"));
    EXPECT_STREQ(packet->GetMessageFrom(1), "jsmith");
    // HEADERS.DAT gives the whole fields; without it the header's 25 characters are all there is.
    const std::string longSubject = "A subject that is far longer than the twenty-five characters of a QWK header";
    EXPECT_EQ(packet->GetMessageSubject(3), qwke ? longSubject : longSubject.substr(0, 25));
    EXPECT_EQ(std::string(packet->GetMessageTo(3)),
              qwke ? "Everybody In The Whole Wide World" : "Everybody In The Whole Wi");
    EXPECT_EQ(packet->GetMessageNumber(5), 10u);
    if (qwke) {
      // The same fields in lines at the top of the text are not shown again; the kludges after them are.
      const std::vector<std::string> lines = Lines(3);
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[0].rfind("@MSGID: <5.", 0), 0u) << lines[0];
      EXPECT_EQ(std::string(model::CurrentHeader().from), "Bartholomew Longname-Smythe III");
      // A Cyrillic subject that the header holds only as garbage comes whole in its code page.
      ASSERT_TRUE(packet->SelectArea("1002"));
      EXPECT_EQ(packet->GetMessageSubject(1), std::string("\x8F\xE0\xA8\xA2\xA5\xE2 \xA2\xE1\xA5\xAC"));
    }
    ASSERT_TRUE(packet->SelectArea("0"));
    ASSERT_TRUE(packet->SelectMessage(2));
    EXPECT_EQ(uint32_t(model::CurrentHeader().replyTo), 1u);
    if (qwke) {
      EXPECT_EQ(Lines(2).front().rfind("@MSGID: <2.", 0), 0u) << Lines(2).front();
    }
    if (!qwke) {
      EXPECT_EQ(Lines(1), (std::vector<std::string>{"Hi John,", "",
                                                    "welcome to the board. Your account is set up; offline",
                                                    "packets are available from the message menu.", "", "-- Sam"}));
    }
    Reopen();
  }
}

}  // namespace

namespace {

// ENiGMA writes a body it cannot give in code page 437 as UTF-8 with LF line ends and says nothing; with no
// inbound table chosen it is read into cells, one for each character. The code page 437 bodies stay as
// they are.
TEST_F(QwkRealDataTest, EnigmaUtf8BodyIsReadIntoCells) {
  const int result = OpenReal("enigma-bbs/EXNODE.QWK", "EXNODE");
  if (result == -1) GTEST_SKIP() << "no real data";
  ASSERT_EQ(result, model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1000"));
  const std::vector<std::string> unicode = Lines(4);
  EXPECT_TRUE(packet->message.utf8Text);
  EXPECT_STREQ(packet->message.charsetName, "UTF-8");
  ASSERT_GE(unicode.size(), 4u);
  EXPECT_EQ(unicode[2], "This text cannot be written in CP437: ??, ????????, ? 5, ?.");
  EXPECT_EQ(unicode[3], "The exporter therefore writes it as UTF-8.");
  const std::vector<std::string> cp437 = Lines(1);
  EXPECT_FALSE(packet->message.utf8Text);
  ASSERT_GE(cp437.size(), 5u);
  EXPECT_EQ(cp437[3], "caf\x82, na\x8bve, \xab, \xf8, \x87" "a, \xa4 and box drawing \xc4\xb3\xda\xbf.");
}

}  // namespace
