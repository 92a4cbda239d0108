// QWK message texts through the text processing: 0xE3 ends a line, the long-subject line replaces the
// 25-character subject and is hidden, and the raw text goes to the ANSI viewer unchanged.
#include "model/textoptions.h"
#include "tests/support/qwk_fixture.h"

namespace {

using testsupport::QwkMsg;
using testsupport::QwkTest;
using testsupport::ReadBytes;

class QwkTextTest : public QwkTest {
 protected:
  void SetUp() override {
    QwkTest::SetUp();
    model::TextOptions().screenColumns = 80;
    model::TextOptions().showHiddenLines = false;
    config::Cfg().justifyMode = 0;
  }
  void TearDown() override {
    model::TextOptions().showHiddenLines = false;
    QwkTest::TearDown();
  }
  // Opens a packet of the one message in conference 0 and loads its text.
  std::vector<std::string> LoadOnly(const builders::QwkMessage& m) {
    builders::QwkPacket p;
    p.conferences = {{0, "Main"}};
    p.messages = {m};
    if (Open(p) != model::kOpenOk || !packet->SelectArea("0") || !packet->SelectMessage(1) || !packet->LoadText())
      return {"<not loaded>"};
    std::vector<std::string> lines;
    char line[256];
    for (uint32_t i = 1; i <= packet->message.lineCount; ++i) lines.push_back(packet->GetTextLine(line, i));
    return lines;
  }
};

const std::string kLongSubject = "A subject of more than twenty-five characters: forty-nine";

TEST_F(QwkTextTest, LongSubjectLineReplacesTheHeadersSubjectAndIsHidden) {
  builders::QwkMessage m = QwkMsg(0, "PETER HOLM", "ALL", kLongSubject, "\xFF@SUBJECT: " + kLongSubject + "\nBody.\n");
  EXPECT_EQ(LoadOnly(m), (std::vector<std::string>{"Body."}));
  EXPECT_EQ(std::string(model::CurrentHeader().subject), kLongSubject);
  // Selecting the message again gives the header's 25 characters until the text is loaded.
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(std::string(model::CurrentHeader().subject), kLongSubject.substr(0, 25));
  EXPECT_STREQ(packet->GetMessageSubject(1), "A subject of more than tw");

  model::TextOptions().showHiddenLines = true;
  ASSERT_TRUE(packet->LoadText());
  char line[256];
  EXPECT_EQ(packet->message.lineCount, 2u);
  EXPECT_EQ(std::string(packet->GetTextLine(line, 1)), "\xFF@SUBJECT: " + kLongSubject);
}

TEST_F(QwkTextTest, BareLineFeedsEndLinesOfBodiesThatUseThem) {
  // ENiGMA keeps LF line ends in its UTF-8 bodies; an LF after 0xE3 or CR is still one line end.
  builders::QwkMessage m = QwkMsg(0, "A", "B", "S", "First\nSecond\n\nFourth\n");
  m.lineFeeds = true;
  EXPECT_EQ(LoadOnly(m), (std::vector<std::string>{"First", "Second", "", "Fourth"}));
  m.text = "One\xE3\nTwo\r\nThree\xE3";
  EXPECT_EQ(LoadOnly(m), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST_F(QwkTextTest, LineEndsAreTheByte0xE3) {
  const std::string text =
      "First line\nSecond line\n\n > a quote\n--- Tear\n" + std::string(150, 'w') + "\nAfter a block boundary\n";
  std::vector<std::string> lines = LoadOnly(QwkMsg(0, "A", "B", "S", text));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "First line");
  EXPECT_EQ(lines[1], "Second line");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], " > a quote");
  EXPECT_EQ(lines[4], "--- Tear");
  EXPECT_EQ(lines[5], std::string(79, 'w'));  // wrapped at the screen width
  EXPECT_EQ(lines[7], "After a block boundary");
  EXPECT_EQ(packet->selection.textLength, 2u * 128);  // the blank padding of the last block is not a line
}

TEST_F(QwkTextTest, TextEndingExactlyAtABlockBoundary) {
  const std::string text = std::string(127, 'x') + "\n";
  EXPECT_EQ(LoadOnly(QwkMsg(0, "A", "B", "S", text)), (std::vector<std::string>{std::string(79, 'x'),
                                                                                std::string(48, 'x')}));
  EXPECT_EQ(packet->selection.textLength, 128u);
}

TEST_F(QwkTextTest, AnsiFileHoldsTheRawBlocks) {
  builders::QwkMessage m = QwkMsg(0, "A", "B", "S", "\x1b[1;33mYellow\x1b[0m\n");
  LoadOnly(m);
  const std::optional<std::string> path = packet->WriteAnsiFile();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, work + "TMP_ANSI.");
  std::string expected = "\x1b[1;33mYellow\x1b[0m\xE3";
  expected.resize(128, ' ');
  EXPECT_EQ(ReadBytes(*path), expected);
}

}  // namespace
