// Message texts into display lines: tables of texts and the lines (with kinds) they must give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "support/fixture.h"
#include "support/test_packet.h"

using namespace model;
using formats::kBlueWave;
using formats::kHippo;
using formats::kQwk;
using formats::kSoup;

using platform::FieldText;
using platform::SetFieldText;
using testsupport::TempDir;

namespace {

using Lines = std::vector<std::pair<std::string, int>>;

// Bytes around the text that must never show: reads stay inside the text's range.
const std::string kBefore = "BEFORE\r\n";
const std::string kAfter = "\r\nAFTER TEXT\r\n";

class TextTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    config::SetConfigDefaults(config::Cfg(), dir_.dir());
    SetFieldText(config::Cfg().dataDir, dir_.dir());
    config::ApplyPreferences("", nullptr);
    formats::UsePacketFormat(kHippo);
    packet_.message.textWidth = 79;
  }

  void SetChar141Normal(bool normal) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    r.readFlags = normal ? 0x1545 : 0x1145 & ~0x0400;
    ASSERT_TRUE(config::SavePreferences(1, "", "", r));
    config::ResetPreferences();
    config::ApplyPreferences("", nullptr);
  }

  // Writes the text between guard bytes and loads it as the selected message.
  bool Load(const std::string& body) {
    const std::string path = dir_.file("text.dat");
    {
      platform::File f(path, "wb");
      EXPECT_TRUE(f.Write(kBefore + body + kAfter));
    }
    packet_.MessageFile().Open(path, "rb");
    packet_.selection.textOffset = uint32_t(kBefore.size());
    packet_.selection.textLength = uint32_t(body.size());
    return packet_.LoadText();
  }

  Lines Shown() {
    Lines out;
    char buffer[256];
    for (uint32_t n = 1; n <= packet_.message.lineCount; ++n) {
      packet_.GetTextLine(buffer, n);
      out.emplace_back(buffer, packet_.TextWindowState().lines[n - 1].kind);
    }
    return out;
  }

  Lines ShownFile() {
    Lines out;
    char buffer[256];
    for (uint32_t n = 1; n <= packet_.message.lineCount; ++n) {
      packet_.GetFileLine(buffer, n);
      out.emplace_back(buffer, packet_.TextWindowState().lines[n - 1].kind);
    }
    return out;
  }

  TempDir dir_;
  testsupport::TestPacket packet_;
};

struct TextCase {
  const char* name;
  std::string text;
  Lines lines;
  int justify = 0;
  uint32_t width = 79;
  int columns = 80;
};

class MessageTextTest : public TextTest {
 protected:
  void Run(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
      SCOPED_TRACE(c.name);
      config::Cfg().justifyMode = uint8_t(c.justify);
      packet_.message.textWidth = c.width;
      TextOptions().screenColumns = c.columns;
      EXPECT_TRUE(Load(c.text));
      EXPECT_EQ(Shown(), c.lines);
    }
  }
};

TEST_F(MessageTextTest, LineEndsAndJoining) {
  Run({
      {"CR ends a line", "Hello\rWorld\r", {{"Hello", 0}, {"World", 0}}},
      {"LF after CR is passed over", "Hello\r\nWorld\r\n", {{"Hello", 0}, {"World", 0}}},
      {"a lone LF is no line end", "Hel\nlo\r", {{"Hello", 0}}},
      {"no line end at the end", "Last", {{"Last", 0}}},
      {"trailing blanks go", "Text   \r", {{"Text", 0}}},
      {"a NUL shows as a blank", std::string("a\0b\r", 4), {{"a b", 0}}},
      {"five short lines stay five", "one\rtwo\rthree\rfour\rfive\r",
       {{"one", 0}, {"two", 0}, {"three", 0}, {"four", 0}, {"five", 0}}},
      {"joined into one paragraph", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n", {{"one two three four five", 0}}, 1},
      {"joined and wrapped at the text width",
       "The quick brown fox\rjumps over the lazy\rdog and runs away\r",
       {{"The quick brown fox", 0}, {"jumps over the lazy", 0}, {"dog and runs away", 0}},
       1,
       20},
      {"a line end at the full width breaks there", "aaaa bbbbb\rcc dd\r", {{"aaaa bbbbb", 0}, {"cc dd", 0}}, 1, 10},
      {"an empty line ends the paragraph", "one\rtwo\r\rthree\r", {{"one two", 0}, {"", 0}, {"three", 0}}, 1},
      {"a quote is not pulled up", "one\r> two\rJD> three\r", {{"one", 0}, {"> two", 1}, {"JD> three", 1}}, 1},
      {"an indented line is not pulled up, nor joined", "one\r two\rthree\r",
       {{"one", 0}, {" two", 0}, {"three", 0}}, 1},
      {"a tear line is not pulled up", "one\r--- Tear 1.0\r", {{"one", 0}, {"--- Tear 1.0", 3}}, 1},
      {"a bare tear line is not pulled up", "one\r---\r", {{"one", 0}, {"---", 3}}, 1},
      {"a bare tear line pulls nothing up", "---\rtwo\r", {{"---", 3}, {"two", 0}}, 1},
      {"a tagline is not pulled up", "one\r... Tagline\r", {{"one", 0}, {"... Tagline", 2}}, 1},
      {"an origin line is not pulled up", "one\r * Origin: Board (1:2/3)\r",
       {{"one", 0}, {" * Origin: Board (1:2/3)", 4}}, 1},
      {"SEEN-BY after the origin is not pulled up", " * Origin: B (1:2/3)\rSEEN-BY: 1/2\r",
       {{" * Origin: B (1:2/3)", 4}}, 1},
      {"a control line is not pulled up", "one\r\x01MSGID: 1:2/3 1\r", {{"one", 0}}, 1},
      {"a quoted line joins nothing", "> one\rtwo\r", {{"> one", 1}, {"two", 0}}, 1},
      {"a quote mark after an opening quote", "one\r\"a> b\"\r", {{"one \"a> b\"", 0}}, 1},
  });
}

TEST_F(MessageTextTest, WrappingAtTheScreenWidth) {
  Run({
      {"at a blank", "aaaa bbbb cccc dddd eeee\r", {{"aaaa bbbb cccc dddd", 0}, {"eeee", 0}}, 0, 79, 20},
      {"the last word moves on", "aaaa bbbb cccc ddddddd\r", {{"aaaa bbbb cccc", 0}, {"ddddddd", 0}}, 0, 79, 20},
      {"a long word breaks hard", "abcdefghijklmnop\r", {{"abcdefghi", 0}, {"jklmnop", 0}}, 0, 79, 10},
      {"quote kind carries over", "> aaaa bbbb cccc\r", {{"> aaaa", 1}, {"bbbb cccc", 1}}, 0, 79, 10},
      {"emphasis does not carry over", "*bold* aaaa bbbb\r", {{"*bold*", 6}, {"aaaa bbbb", 0}}, 0, 79, 10},
      {"a continuation is no tear line", "aaaaaaaa --- x\r", {{"aaaaaaaa", 0}, {"--- x", 0}}, 0, 79, 10},
  });
}

TEST_F(MessageTextTest, LineKinds) {
  Run({
      {"quotes", "> a\rJD> b\rABCDE> c\rABCDEF> d\r: e\ra: f\r'x'> g\r<a> h\r",
       {{"> a", 1}, {"JD> b", 1}, {"ABCDE> c", 1}, {"ABCDEF> d", 0}, {": e", 1}, {"a: f", 0}, {"'x'> g", 0},
        {"<a> h", 0}}},
      {"taglines and tear lines", "... tag\r--- tear\r~~~ tear\r---\r...\r~~~\r----\r",
       {{"... tag", 2}, {"--- tear", 3}, {"~~~ tear", 3}, {"---", 3}, {"...", 2}, {"~~~", 3}, {"----", 0}}},
      {"emphasis", "a *bold* word\runder_score\rplain\r", {{"a *bold* word", 6}, {"under_score", 6}, {"plain", 0}}},
      {"origin", "text\r * Origin: My Board (1:2/3)\r", {{"text", 0}, {" * Origin: My Board (1:2/3)", 4}}},
      {"SEEN-BY before the origin is text", "SEEN-BY: 1/2\r * Origin: B\rSEEN-BY: 3/4\r\x01PATH: 1/2\r",
       {{"SEEN-BY: 1/2", 0}, {" * Origin: B", 4}}},
      {"control lines are hidden", "\x01MSGID: 1:2/3 abcd\rHello\r\x01PID: x\r", {{"Hello", 0}}},
      {"trailing empty lines are not counted", "a\rb\r\r\r\r\r", {{"a", 0}, {"b", 0}}},
      {"a text with nothing to show has one line", "\r\r\x01" "CHRS: X 2\r", {{"", 0}}},
      {"an empty text has one line", "", {{"", 0}}},
  });
}

TEST_F(MessageTextTest, ControlLinesFillTheMessageFields) {
  ASSERT_TRUE(Load("\x01MSGID: 1:2/3.4 1234abcd\r\x01" "CHRS: IBMPC 2\r\x01INTL 1:2/3 1:4/5\r\x01" "FMPT 7\r"
                   "Hello\r * Origin: The Board (1:2/3.4)\r"));
  EXPECT_EQ(FieldText(packet_.message.replyId), "1:2/3.4 1234abcd");
  EXPECT_EQ(FieldText(packet_.message.charsetName), "IBMPC");
  EXPECT_EQ(FieldText(packet_.message.intlLine), "1:2/3 1:4/5");
  EXPECT_EQ(packet_.message.originPoint, 7u);
  EXPECT_EQ(FieldText(packet_.message.originLine), " * Origin: The Board (1:2/3.4)");
  EXPECT_EQ(Shown(), (Lines{{"Hello", 0}, {" * Origin: The Board (1:2/3.4)", 4}}));

  ASSERT_TRUE(Load("\x01" "CHARSET: LATIN-1 2\rText"));
  EXPECT_EQ(FieldText(packet_.message.charsetName), "LATIN-1");
  EXPECT_EQ(FieldText(packet_.message.intlLine), "");  // emptied by the next load
  EXPECT_EQ(FieldText(packet_.message.originLine), "");
  EXPECT_EQ(packet_.message.originPoint, 0u);

  // A last line without a line end is read too.
  ASSERT_TRUE(Load("Text\r\x01" "CHRS: CP437 2"));
  EXPECT_EQ(FieldText(packet_.message.charsetName), "CP437");
  EXPECT_EQ(Shown(), (Lines{{"Text", 0}}));

  // A control line wider than the screen wraps; its continuation is not at a line start.
  TextOptions().screenColumns = 20;
  SetFieldText(packet_.message.replyId, "");
  ASSERT_TRUE(Load("\x01MSGID: 1:2/3 aaaaaaaaaaaaaaaa\rText\r"));
  EXPECT_EQ(FieldText(packet_.message.replyId), "");
  EXPECT_EQ(Shown(), (Lines{{"Text", 0}}));
}

TEST_F(MessageTextTest, HiddenLinesShowWhenAskedFor) {
  TextOptions().showHiddenLines = true;
  ASSERT_TRUE(Load("\x01MSGID: 1:2/3 abcd\rHello\r * Origin: B\rSEEN-BY: 1/2\r\x01PATH: 1/2"));
  EXPECT_EQ(Shown(), (Lines{{"\x01MSGID: 1:2/3 abcd", 5},
                            {"Hello", 0},
                            {" * Origin: B", 4},
                            {"SEEN-BY: 1/2", 5},
                            {"\x01PATH: 1/2", 5}}));
  EXPECT_EQ(FieldText(packet_.message.replyId), "1:2/3 abcd");
}

TEST_F(MessageTextTest, Rot13LeavesTearOriginAndControlLinesAlone) {
  TextOptions().rot13Display = true;
  TextOptions().showHiddenLines = true;
  ASSERT_TRUE(Load("Hello, World!\r--- Tear\r * Origin: Board\r\x01PID: Abc\r---x\r"));
  EXPECT_EQ(Shown(), (Lines{{"Uryyb, Jbeyq!", 0},
                            {"--- Tear", 3},
                            {" * Origin: Board", 4},
                            {"\x01PID: Abc", 5},
                            {"---k", 0}}));
}

TEST_F(MessageTextTest, Character141IsSoftOrNormal) {
  SetChar141Normal(false);
  ASSERT_TRUE(Load("ab\x8D" "cd\r"));
  EXPECT_EQ(Shown(), (Lines{{"abcd", 0}}));
  SetChar141Normal(true);
  ASSERT_TRUE(Load("ab\x8D" "cd\r"));
  EXPECT_EQ(Shown(), (Lines{{"ab\x8D" "cd", 0}}));
}

TEST_F(MessageTextTest, BlueWaveTextsStartWithABlankOrAreWhole) {
  formats::UsePacketFormat(kBlueWave);
  ASSERT_TRUE(Load(" Hello\r\n World\r\n"));
  EXPECT_EQ(Shown(), (Lines{{"Hello", 0}, {" World", 0}}));
  EXPECT_EQ(packet_.TextWindowState().lines[0].offset, kBefore.size() + 1);

  // Written without the blank by some boards: the whole text.
  ASSERT_TRUE(Load("Hello\r\n World\r\n"));
  EXPECT_EQ(Shown(), (Lines{{"Hello", 0}, {" World", 0}}));
  EXPECT_EQ(packet_.TextWindowState().lines[0].offset, kBefore.size());

  EXPECT_TRUE(Load(" "));  // just the blank: an empty message
  EXPECT_EQ(Shown(), (Lines{{"", 0}}));
}

TEST_F(MessageTextTest, QwkLineEndsAndLongSubject) {
  formats::UsePacketFormat(kQwk);
  SetFieldText(CurrentHeader().subject, "A twenty-five char subjec");
  const std::string subject = "A subject of forty characters, all here!";
  ASSERT_EQ(subject.size(), 40u);
  ASSERT_TRUE(Load("\xFF@SUBJECT: " + subject + "\xE3Hello\xE3World \xE3"));
  EXPECT_EQ(FieldText(CurrentHeader().subject), subject);
  EXPECT_EQ(Shown(), (Lines{{"Hello", 0}, {"World", 0}}));

  config::Cfg().justifyMode = 1;
  ASSERT_TRUE(Load("one\xE3two\xE3\xE3three"));
  EXPECT_EQ(Shown(), (Lines{{"one two", 0}, {"", 0}, {"three", 0}}));
}

// QWKE boards put the whole subject, sender and addressee into lines at the top of the text; the header
// holds cut copies. Such a line replaces the header's field and is hidden, as the long-subject line is.
TEST_F(MessageTextTest, QwkeHeaderLinesAtTheTopGiveTheWholeFields) {
  const std::string e3(1, '\xE3');
  const std::string subject = "A subject that is far longer than the twenty-five characters of a QWK header";
  const std::string from = "Bartholomew Longname-Smythe III", to = "Everybody In The Whole Wide World";
  // The header's cut copies; doors write names in upper case.
  const std::string cutSubject = subject.substr(0, 25), cutFrom = "BARTHOLOMEW LONGNAME-SMYT", cutTo = to.substr(0, 25);
  const std::string wide = cutSubject + std::string(95, 'w');  // wider than the screen
  // The subject line as it wraps at 80 columns.
  const std::string wrapped = "Subject: " + subject.substr(0, subject.rfind(' ')), wrappedRest = "header";
  struct Case {
    const char* what;
    uint8_t type;
    std::string text;
    bool showHidden;
    int justify;
    Lines lines;
    std::string subject, from, to;  // the header afterwards
  } cases[] = {
      {"all three, then kludges and text", kQwk,
       "To: " + to + e3 + "From: " + from + e3 + "Subject: " + subject + e3 + "@MSGID: <5@bbs>" + e3 + "Hello" + e3,
       false, 0, {{"@MSGID: <5@bbs>", 0}, {"Hello", 0}}, subject, from, to},
      {"after kludge lines, with LF line ends", kQwk, "@MSGID: <6@bbs>\nTo: " + to + "\nText\n", false, 0,
       {{"@MSGID: <6@bbs>", 0}, {"Text", 0}}, cutSubject, cutFrom, to},
      {"joined paragraphs leave them alone", kQwk, "Subject: " + subject + e3 + "one" + e3 + "two" + e3, false, 1,
       {{"one two", 0}}, subject, cutFrom, cutTo},
      {"wider than the screen", kQwk, "Subject: " + wide + e3 + "Text" + e3, false, 0, {{"Text", 0}},
       wide.substr(0, 99), cutFrom, cutTo},
      {"shown with the hidden lines", kQwk, "Subject: " + subject + e3 + "Text" + e3, true, 0,
       {{wrapped, 5}, {wrappedRest, 5}, {"Text", 0}}, subject, cutFrom, cutTo},
      {"a field that is not the header's stays text", kQwk, "From: Someone Else" + e3 + "Text" + e3, false, 0,
       {{"From: Someone Else", 0}, {"Text", 0}}, cutSubject, cutFrom, cutTo},
      {"only at the top", kQwk, "Text" + e3 + "Subject: " + subject + e3, false, 0,
       {{"Text", 0}, {wrapped, 0}, {wrappedRest, 0}}, cutSubject, cutFrom, cutTo},
      {"an empty line ends the top", kQwk, e3 + "To: " + to + e3, false, 0, {{"", 0}, {"To: " + to, 0}}, cutSubject,
       cutFrom, cutTo},
      {"other formats have no such lines", kHippo, "To: " + to + "\r\nText\r\n", false, 0,
       {{"To: " + to, 0}, {"Text", 0}}, cutSubject, cutFrom, cutTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    formats::UsePacketFormat(c.type);
    TextOptions().showHiddenLines = c.showHidden;
    config::Cfg().justifyMode = uint8_t(c.justify);
    SetFieldText(CurrentHeader().subject, cutSubject);
    SetFieldText(CurrentHeader().from, cutFrom);
    SetFieldText(CurrentHeader().to, cutTo);
    ASSERT_TRUE(Load(c.text));
    EXPECT_EQ(Shown(), c.lines);
    EXPECT_EQ(FieldText(CurrentHeader().subject), c.subject);
    EXPECT_EQ(FieldText(CurrentHeader().from), c.from);
    EXPECT_EQ(FieldText(CurrentHeader().to), c.to);
  }
}

TEST_F(MessageTextTest, TextsPastTheEndOfTheFileAreShortOrEmpty) {
  const std::string path = dir_.file("short.dat");
  {
    platform::File f(path, "wb");
    ASSERT_TRUE(f.Write(std::string(" First line\rSecond line\r")));
  }
  packet_.MessageFile().Open(path, "rb");
  for (uint8_t type : {uint8_t(kHippo), uint8_t(kBlueWave), uint8_t(kSoup), uint8_t(kQwk)}) {
    SCOPED_TRACE(int(type));
    formats::UsePacketFormat(type);
    packet_.selection.textOffset = 1000;
    packet_.selection.textLength = 500;
    EXPECT_TRUE(packet_.LoadText());
    EXPECT_EQ(packet_.message.lineCount, 1u);
    EXPECT_EQ(Shown(), (Lines{{"", 0}}));
  }
  formats::UsePacketFormat(kHippo);
  packet_.selection.textOffset = 1;
  packet_.selection.textLength = 100000;
  EXPECT_TRUE(packet_.LoadText());
  EXPECT_EQ(Shown(), (Lines{{"First line", 0}, {"Second line", 0}}));
  packet_.selection.textLength = 0xFFFFFFFFu;
  packet_.selection.textOffset = 0xFFFFFFF0u;
  EXPECT_TRUE(packet_.LoadText());
  EXPECT_EQ(Shown(), (Lines{{"", 0}}));
}

TEST_F(MessageTextTest, NoLineCoversMoreThan255Bytes) {
  TextOptions().screenColumns = 255;
  formats::UsePacketFormat(kBlueWave);
  ASSERT_TRUE(Load(" ab" + std::string(600, '\n') + "cd" + std::string(600, 'x') + "\r"));
  std::string all;
  for (const auto& [line, kind] : Shown()) all += line;
  EXPECT_EQ(all, "abcd" + std::string(600, 'x'));
  for (const TextLine& line : packet_.TextWindowState().lines) EXPECT_LE(line.length, 255);
}

TEST_F(MessageTextTest, LinesAreFetchedByNumberInAnyOrder) {
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "Line number " + std::to_string(i) + " of a long message\r\n";
  ASSERT_TRUE(Load(text));
  ASSERT_EQ(packet_.message.lineCount, 400u);
  char buffer[256];
  for (uint32_t n : {400u, 1u, 200u, 399u, 2u, 137u})
    EXPECT_EQ(std::string(packet_.GetTextLine(buffer, n)), "Line number " + std::to_string(n) + " of a long message");
  EXPECT_EQ(packet_.GetTextLine(nullptr, 5), nullptr);
  EXPECT_EQ(packet_.TextWindowState().cursorLineNumber, 5u);
  EXPECT_STREQ(packet_.GetTextLine(buffer, 401), "");
  EXPECT_EQ(packet_.TextWindowState().cursorLineNumber, 400u);
  packet_.FreeText();
  EXPECT_STREQ(packet_.GetTextLine(buffer, 1), "");
}

class SoupTextTest : public MessageTextTest {
 protected:
  // One SOUP area whose tag carries the message format letter in its last byte.
  void SetUpArea(char format) {
    AreaRecord area{};
    SetFieldText(area.areaNumber, "0");
    SetFieldText(area.areaTag, "NEWS");
    area.areaTag[20] = format;
    AreaIndexRecord index{};
    SetFieldText(index.areaNumber, "0");
    index.messageCount = 1;
    {
      platform::File f(dir_.file("soup.inf"), "wb");
      ASSERT_TRUE(f.Write(&area, sizeof area));
      platform::File g(dir_.file("soup.mix"), "wb");
      ASSERT_TRUE(g.Write(&index, sizeof index));
    }
    packet_.AreaFile().Open(dir_.file("soup.inf"), "rb");
    packet_.IndexFile().Open(dir_.file("soup.mix"), "rb");
    packet_.facts.areaCount = 1;
    packet_.CountIndexRecords();
    packet_.StartAreaWindow();
    packet_.selection.currentIndex = 1;
    formats::UsePacketFormat(kSoup);
  }
};

TEST_F(SoupTextTest, HeaderBlockIsHiddenAndItsValuesKept) {
  SetUpArea('u');
  const std::string article =
      "Path: a!b\nFrom: x@y.z\nNewsgroups: comp.misc,alt.test\nMessage-ID: <1@y.z>\nReferences: <0@y.z>\n"
      "Subject: Hi\n\nBody one\r\nBody two\n\n";
  const std::string separator = "#! rnews " + std::to_string(article.size()) + "\n";
  // The index gives the article's length; the separator line in front of it is not counted.
  const std::string path = dir_.file("NEWS.MSG");
  {
    platform::File f(path, "wb");
    ASSERT_TRUE(f.Write(separator + article + "#! rnews 5\nNEXT!"));
  }
  packet_.MessageFile().Open(path, "rb");
  packet_.selection.textOffset = 0;
  packet_.selection.textLength = uint32_t(article.size());
  ASSERT_TRUE(packet_.LoadText());
  EXPECT_EQ(Shown(), (Lines{{"Body one", 0}, {"Body two", 0}}));
  EXPECT_EQ(packet_.message.newsgroups, "comp.misc,alt.test");
  EXPECT_EQ(packet_.message.messageId, "<1@y.z>");
  EXPECT_EQ(packet_.message.references, "<0@y.z>");
  EXPECT_EQ(packet_.TextWindowState().extraReadLength, separator.size());

  TextOptions().showHiddenLines = true;
  ASSERT_TRUE(packet_.LoadText());
  const Lines lines = Shown();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], (std::pair<std::string, int>{"Path: a!b", 5}));
  EXPECT_EQ(lines[6], (std::pair<std::string, int>{"", 5}));
  EXPECT_EQ(lines[7], (std::pair<std::string, int>{"Body one", 0}));
}

TEST_F(SoupTextTest, MailWithoutSeparatorKeepsItsFirstLineAsHeader) {
  SetUpArea('b');
  config::Cfg().justifyMode = 1;
  ASSERT_TRUE(Load("From: a@b\nTo: c@d\n\npara one\npara two\n\nnext\n"));
  EXPECT_EQ(Shown(), (Lines{{"para one para two", 0}, {"", 0}, {"next", 0}}));
  SetChar141Normal(false);
  ASSERT_TRUE(Load("X: y\n\nab\x8D" "cd\n"));
  EXPECT_EQ(Shown(), (Lines{{"ab cd", 0}}));
}

class TextFileTest : public MessageTextTest {
 protected:
  bool LoadFile(const std::string& body) {
    const std::string path = dir_.file("file.txt");
    {
      platform::File f(path, "wb");
      EXPECT_TRUE(f.Write(body));
    }
    return packet_.LoadTextFile(path);
  }
};

TEST_F(TextFileTest, PlainFilesAreWrappedAtTheScreenOnly) {
  struct Case {
    const char* name;
    uint8_t type;
    std::string text;
    Lines lines;
    bool showHidden = false;
  };
  const Case cases[] = {
      {"CR LF lines", kHippo, "Line 1\r\nLine 2\r\n", {{"Line 1", 0}, {"Line 2", 0}}},
      {"never joined", kHippo, "one\r\ntwo\r\n", {{"one", 0}, {"two", 0}}},
      {"kinds", kHippo, "> q\r\n--- t\r\n...\r\n*e*\r\n", {{"> q", 1}, {"--- t", 3}, {"...", 2}, {"*e*", 6}}},
      {"no origin or control reading", kHippo, " * Origin: x\r\nSEEN-BY: 1\r\n", {{" * Origin: x", 6}, {"SEEN-BY: 1", 0}}},
      {"control lines dropped", kHippo, "\x01PID: x\r\nText\r\n", {{"Text", 0}}},
      {"control lines shown", kHippo, "\x01PID: x\r\nText\r\n", {{"\x01PID: x", 5}, {"Text", 0}}, true},
      {"SOUP LF lines", kSoup, "a\nb\n\nc\n", {{"a", 0}, {"b", 0}, {"", 0}, {"c", 0}}},
      {"SOUP CR LF lines are not doubled", kSoup, "a\r\nb\r\n", {{"a", 0}, {"b", 0}}},
      {"QWK line ends", kQwk, "a\xE3" "b\xE3", {{"a", 0}, {"b", 0}}},
      {"trailing empty lines", kHippo, "a\r\n\r\n\r\n", {{"a", 0}}},
  };
  config::Cfg().justifyMode = 1;  // has no effect on files
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    formats::UsePacketFormat(c.type);
    TextOptions().showHiddenLines = c.showHidden;
    ASSERT_TRUE(LoadFile(c.text));
    EXPECT_TRUE(packet_.TextWindowState().textFromFile);
    EXPECT_EQ(packet_.selection.textLength, c.text.size());
    EXPECT_EQ(ShownFile(), c.lines);
  }
  TextOptions().showHiddenLines = false;
  formats::UsePacketFormat(kHippo);
  TextOptions().screenColumns = 10;
  ASSERT_TRUE(LoadFile("aaaa bbbb cccc\r\n"));
  EXPECT_EQ(ShownFile(), (Lines{{"aaaa bbbb", 0}, {"cccc", 0}}));
}

TEST_F(TextFileTest, MissingFilesAndFreeing) {
  EXPECT_FALSE(packet_.LoadTextFile(dir_.file("nothing.txt")));
  EXPECT_FALSE(packet_.TextWindowState().textFromFile);

  TextOptions().rot13Display = true;
  ASSERT_TRUE(LoadFile("Abc\r\n"));
  char buffer[256];
  EXPECT_STREQ(packet_.GetFileLine(buffer, 1), "Nop");
  packet_.FreeTextFile();
  EXPECT_FALSE(packet_.TextWindowState().textFromFile);
  EXPECT_FALSE(packet_.TextWindowState().textFile.IsOpen());
  EXPECT_TRUE(packet_.TextWindowState().lines.empty());
  EXPECT_EQ(packet_.TextWindowState().textBufferFirst, 1u);
  EXPECT_EQ(packet_.TextWindowState().textBufferLast, 0u);

  // Loading a message text after a file frees the file.
  ASSERT_TRUE(LoadFile("File line\r\n"));
  TextOptions().rot13Display = false;
  ASSERT_TRUE(Load("Message line\r"));
  EXPECT_FALSE(packet_.TextWindowState().textFromFile);
  EXPECT_EQ(Shown(), (Lines{{"Message line", 0}}));
}

}  // namespace

namespace {

// Random texts of the bytes the rules look at: whatever the walk meets, every line stays inside the text
// and within one byte's length.
TEST_F(MessageTextTest, ArbitraryBytesStayInsideTheText) {
  const std::string alphabet = std::string("ab >:'\"<_*-.~\r\n\x01\x8D\xE3\xFF@SEN-BY:Origin") + std::string(1, '\0');
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  const uint8_t types[] = {kHippo, kBlueWave, kQwk, kSoup};
  for (int round = 0; round < 400; ++round) {
    std::string body(size_t(next() >> 20) % 700, ' ');
    for (char& c : body) c = (next() >> 16) % 5 == 0 ? 'w' : alphabet[(next() >> 16) % alphabet.size()];
    if (round % 2) body[0] = ' ';
    formats::UsePacketFormat(types[round % 4]);
    config::Cfg().justifyMode = uint8_t(round % 3 == 0);
    packet_.message.textWidth = 5 + next() % 80;
    TextOptions().screenColumns = 2 + int(next() % 300);
    TextOptions().showHiddenLines = round % 5 == 0;
    TextOptions().rot13Display = round % 7 == 0;
    Load(body);
    ASSERT_EQ(packet_.TextWindowState().lines.size(), std::max<size_t>(packet_.message.lineCount, 1)) << round;
    const uint64_t first = kBefore.size(), last = first + body.size() + packet_.TextWindowState().extraReadLength;
    char buffer[256];
    for (uint32_t n = 1; n <= packet_.message.lineCount; ++n) {
      const TextLine& line = packet_.TextWindowState().lines[n - 1];
      ASSERT_GE(line.offset, first) << round;
      ASSERT_LE(line.offset + line.length, last) << round;
      ASSERT_LE(line.kind, kLineEmphasis);
      ASSERT_LE(std::strlen(packet_.GetTextLine(buffer, n)), 255u);
    }
  }
}

}  // namespace
