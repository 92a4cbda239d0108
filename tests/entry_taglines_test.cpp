#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "model/replies.h"
#include "entry/taglinefile.h"
#include "entry/taglines.h"
#include "entry/templates.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "support/fixture.h"
#include "ui/input.h"

using entry::ChooseTagline;
using entry::TaglineFile;
using entry::TaglineKind;
using entry::TaglineSettings;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

namespace alt {
constexpr uint8_t A = 30, F = 33, M = 50, R = 19, S = 31, V = 47, X = 45;
}

const char* kListFile =
    "; not shown\r\n"
    "[COMMENT]Heading one\r\n"
    "First tagline\r\n"
    "Second tagline about quick foxes\r\n"
    "[EXTERNAL]Ask the manager\r\n"
    "[ALTLIST]alt.tag\r\n"
    "Third tagline\r\n";

class TaglineTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    cwd_ = std::make_unique<testsupport::ScopedCwd>(dir_.path());
    config::ResetPreferences();
    entry::Templates() = entry::TemplateContext{};
    model::CurrentReplyHeader() = model::ReplyHeader{};
    using config::ColourEntry;
    for (int n = int(ColourEntry::TaglineFrame); n <= int(ColourEntry::TaglineBar); ++n)
      config::SetColour(ColourEntry(n), uint8_t(11 + n - int(ColourEntry::TaglineFrame)));
  }
  void TearDown() override {
    entry::Templates() = entry::TemplateContext{};
    model::CurrentReplyHeader() = model::ReplyHeader{};
    cwd_.reset();
    ScreenTest::TearDown();
  }

  TaglineSettings Settings(uint8_t usage, const std::string& file = "default.tag") const {
    return TaglineSettings{usage, file, "msgtemp.txt"};
  }
  static std::string Message() { return ReadBytes("msgtemp.txt"); }
  // What the console last showed from column x of row y, n cells.
  std::string Shown(int x, int y, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += char(console().CharAt(x + int(i), y));
    return out;
  }
  // Runs the choice until it is made, or until the keys run out.
  void Choose(uint8_t usage, bool add = true) {
    try {
      ChooseTagline(add, Settings(usage));
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "the choice waited for more keys";
    }
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCwd> cwd_;
};

}  // namespace

// --- The tagline file ---

TEST_F(TaglineTest, TheFileKnowsItsLinesKindsAndSelectableLines) {
  WriteBytes("t.tag", std::string("; comment\n\n[COMMENT]Heads\rOne\r\n[EXTERNAL]Manager\n\n[ALTLIST]  other.tag \n") +
                          std::string(300, 'x') + "\nTwo");
  TaglineFile file;
  ASSERT_TRUE(file.Open("t.tag"));
  const struct {
    TaglineKind kind;
    std::string line, shown;
  } expected[] = {
      {TaglineKind::Comment, "[COMMENT]Heads", "Heads"},
      {TaglineKind::Tagline, "One", "One"},
      {TaglineKind::External, "[EXTERNAL]Manager", "Manager"},
      {TaglineKind::AltList, "[ALTLIST]  other.tag ", "  other.tag "},
      {TaglineKind::Tagline, std::string(255, 'x'), std::string(255, 'x')},  // read in pieces of 255
      {TaglineKind::Tagline, std::string(45, 'x'), std::string(45, 'x')},
      {TaglineKind::Tagline, "Two", "Two"},
  };
  ASSERT_EQ(file.LineCount(), std::size(expected));
  for (uint32_t i = 0; i < file.LineCount(); ++i) {
    EXPECT_EQ(file.Kind(i), expected[i].kind) << i;
    EXPECT_EQ(file.ReadTaglineLine(i), expected[i].line) << i;
    EXPECT_EQ(file.ShownText(i), expected[i].shown) << i;
  }
  EXPECT_EQ(file.SelectableCount(), 5u);  // headings and manager lines are never chosen
  EXPECT_EQ(file.SelectableLine(0), 1u);
  EXPECT_EQ(file.SelectableLine(1), 3u);
  EXPECT_EQ(file.SelectableLine(4), 6u);
  EXPECT_FALSE(file.SelectableLine(5));
  EXPECT_EQ(TaglineFile::AltListName(file.ReadTaglineLine(3)), "other.tag");
  EXPECT_FALSE(TaglineFile().Open("missing.tag"));
}

TEST_F(TaglineTest, ShippedTaglinesAndSignature) {
  TaglineFile file;
  ASSERT_TRUE(file.Open(testsupport::SourcePath("data/default.tag")));
  int comments = 0;
  for (uint32_t i = 0; i < file.LineCount(); ++i) {
    if (file.Kind(i) == TaglineKind::Comment) ++comments;
    EXPECT_NE(file.Kind(i), TaglineKind::AltList);
    EXPECT_LE(file.ReadTaglineLine(i).size(), 72u) << "fits after \"... \" on the screen";
  }
  EXPECT_GE(comments, 3);
  EXPECT_GE(file.SelectableCount(), 24u);
  const std::string signature = ReadBytes(testsupport::SourcePath("data/corsig.txt"));
  EXPECT_FALSE(signature.empty());
  EXPECT_LE(std::count(signature.begin(), signature.end(), '\n'), 4);
}

// --- Random choice ---

TEST_F(TaglineTest, RandomTakesASelectableLineAndAppendsItToTheMessage) {
  WriteBytes("default.tag", "[COMMENT]Heading\r\n[EXTERNAL]Manager\r\nThe only tagline\r\n");
  WriteBytes("msgtemp.txt", "Text.\r\n");
  Choose(entry::kTaglineRandom);
  EXPECT_EQ(Message(), "Text.\r\n\r\n... The only tagline\r\n");
  EXPECT_EQ(entry::Templates().lastTagline, "The only tagline");
}

TEST_F(TaglineTest, RandomChoiceDependsOnlyOnTheClock) {
  WriteBytes("default.tag", "[COMMENT]Heading\r\nA\r\n[COMMENT]Another\r\nB\r\nC\r\n[EXTERNAL]x\r\n");
  std::set<std::string> seen;
  for (int64_t seconds = 1700000000; seconds < 1700000030; ++seconds) {
    platform::SetFakeClock(seconds);
    ChooseTagline(false, Settings(entry::kTaglineRandom));
    const std::string first = entry::Templates().lastTagline;
    ChooseTagline(false, Settings(entry::kTaglineRandom));
    EXPECT_EQ(entry::Templates().lastTagline, first) << "the same seed gives the same tagline";
    seen.insert(first);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(TaglineTest, RandomFollowsAltListLines) {
  WriteBytes("default.tag", "[COMMENT]Only a switch here\r\n[ALTLIST] second.tag\r\n");
  WriteBytes("second.tag", "[COMMENT]Second file\r\nFrom the second file\r\n");
  Choose(entry::kTaglineRandom);
  EXPECT_EQ(Message(), "\r\n... From the second file\r\n");

  // A missing file, or a file that only names itself, gives no tagline (and no endless search).
  for (const char* file : {"[ALTLIST]missing.tag\r\n", "[ALTLIST]default.tag\r\n"}) {
    WriteBytes("default.tag", file);
    WriteBytes("msgtemp.txt", "");
    Choose(entry::kTaglineRandom);
    EXPECT_EQ(Message(), "") << file;
  }
}

TEST_F(TaglineTest, NothingToChooseShowsAMessage) {
  WriteBytes("default.tag", "[COMMENT]One\r\n[COMMENT]Two\r\n");
  WriteBytes("msgtemp.txt", "Text.\r\n");
  console().RecordScreens(true);
  Key(' ');
  Choose(entry::kTaglineRandom);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(276)));
  EXPECT_EQ(Message(), "Text.\r\n");

  // Without a tagline file nothing happens at all; usage None does nothing either.
  std::remove("default.tag");
  Choose(entry::kTaglineRandom);
  Choose(entry::kTaglineNone);
  EXPECT_EQ(Message(), "Text.\r\n");
}

TEST_F(TaglineTest, TaglinesAreExpandedAndCutToTheScreen) {
  WriteBytes("default.tag", "Hello @RTO@, from @RFROM@\r\n");
  model::CurrentReplyHeader().to = "Ann Lee";
  model::CurrentReplyHeader().from = "Bob";
  Choose(entry::kTaglineRandom);
  EXPECT_EQ(Message(), "\r\n... Hello Ann Lee, from Bob\r\n");

  WriteBytes("default.tag", std::string(100, 'y') + "\r\n");
  WriteBytes("msgtemp.txt", "");
  Choose(entry::kTaglineRandom);
  EXPECT_EQ(Message(), "\r\n... " + std::string(72, 'y') + "\r\n");  // the screen width less 8
}

TEST_F(TaglineTest, GettagChoosesAtRandomForTheTagMacro) {
  WriteBytes("default.tag", "[COMMENT]Heading\r\nFrom the default file\r\n");
  WriteBytes("other.tag", "From the other file\r\n");
  entry::InstallTaglineMacro();
  // The configured usage is Prompt, but a choice for the macro never asks.
  EXPECT_EQ(entry::ExpandTemplate("[@GETTAG@@TAG@]"), "[From the default file]");
  EXPECT_EQ(entry::ExpandTemplate("@GETTAG.other.tag@... @TAG@"), "... From the other file");
  EXPECT_FALSE(platform::FileExists("msgtemp.txt"));

  // A tagline that itself holds GETTAG does not start another choice.
  WriteBytes("default.tag", "Loop @GETTAG@here\r\n");
  EXPECT_EQ(entry::ExpandTemplate("@GETTAG@@TAG@"), "Loop here");
}

// --- The list ---

class TaglineListTest : public TaglineTest {
 protected:
  void SetUp() override {
    TaglineTest::SetUp();
    WriteBytes("default.tag", kListFile);
    WriteBytes("alt.tag", "[COMMENT]The other file\r\nAlternative tagline\r\n");
  }
};

TEST_F(TaglineListTest, ShowsEveryLineWithTheKeyHelp) {
  EXPECT_THROW(ChooseTagline(true, Settings(entry::kTaglinePrompt)), platform::KeysExhausted);
  EXPECT_NE(console().Row(2).find("Select tagline"), std::string::npos);
  EXPECT_EQ(Shown(4, 3, 21), "Tag file: default.tag");
  const struct {
    int row;
    const char* text;
    uint8_t attr;
  } rows[] = {
      {6, "Heading one", 117 - 100},  // without its tag, in the heading colour
      {7, "First tagline", 115 - 100},
      {8, "Second tagline about quick foxes", 115 - 100},
      {9, "Ask the manager", 116 - 100},
      {10, "alt.tag", 118 - 100},
      {11, "Third tagline", 115 - 100},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Shown(5, r.row, std::string(r.text).size()), r.text);
    EXPECT_EQ(console().AttrAt(5, r.row), r.row == 6 ? 119 - 100 : r.attr) << r.row;  // the bar starts on row 6
  }
  EXPECT_EQ(console().AttrAt(5, 7), 115 - 100);
  for (const char* help : {"Alt-R", "Random tagline", "Alt-M", "Type a tagline", "Alt-F", "Change file"}) {
    const bool shown = console().Row(22).find(help) != std::string::npos || console().Row(23).find(help) != std::string::npos;
    EXPECT_TRUE(shown) << help;
  }
  // Each help stands apart from the next one on its row.
  EXPECT_NE(console().Row(22).find("one  Alt-S"), std::string::npos) << console().Row(22);
}

// One key of a script: a character, an extended key, or text typed into a field.
struct Step {
  uint8_t ch = 0, scan = 0;
  std::string text;
};
Step K(uint8_t ch) { return {ch, 0, ""}; }
Step S(uint8_t scan) { return {0, scan, ""}; }
Step T(const std::string& text) { return {0, 0, text}; }

TEST_F(TaglineListTest, KeysChooseMoveSearchAndSwitchFiles) {
  const std::vector<std::string> anyTagline = {"First tagline", "Second tagline about quick foxes", "Third tagline",
                                               "Alternative tagline"};
  const struct {
    const char* name;
    std::vector<Step> keys;
    std::vector<std::string> oneOf;  // the tagline written must be one of these; empty: none
  } cases[] = {
      {"Enter on a heading does nothing", {K(ui::kEnter), S(ui::scan::Down), K(ui::kEnter)}, {"First tagline"}},
      {"End and up", {S(ui::scan::End), S(ui::scan::Up), S(ui::scan::Up), S(ui::scan::Up), K(ui::kEnter)},
       {"Second tagline about quick foxes"}},
      {"Esc", {K(ui::kEsc)}, {}},
      {"search", {S(alt::S), T("quick"), K(ui::kEnter), K(ui::kEnter)}, {"Second tagline about quick foxes"}},
      {"search again",
       {S(alt::S), T("tagline"), K(ui::kEnter), S(alt::A), S(alt::A), K(ui::kEnter)},
       {"Third tagline"}},
      {"search finds nothing",
       {S(alt::S), T("zebra"), K(ui::kEnter), K(' '), S(ui::scan::Down), K(ui::kEnter)},
       {"First tagline"}},
      {"an [ALTLIST] line shows the other file",
       {S(ui::scan::PgDn), S(ui::scan::Up), K(ui::kEnter), S(ui::scan::Down), K(ui::kEnter)},
       {"Alternative tagline"}},
      {"another file", {S(alt::F), T("alt.tag"), K(ui::kEnter), S(ui::scan::Down), K(ui::kEnter)},
       {"Alternative tagline"}},
      {"a file that does not exist",
       {S(alt::F), T("missing.tag"), K(ui::kEnter), K(' '), S(ui::scan::Down), K(ui::kEnter)},
       {"First tagline"}},
      {"random choice", {S(alt::R)}, anyTagline},
      {"random highlight", {S(alt::V), K(ui::kEnter)}, anyTagline},
      {"typed", {S(alt::M), T("Typed by hand"), K(ui::kEnter)}, {"Typed by hand"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("msgtemp.txt", "");
    for (const Step& step : c.keys) {
      if (!step.text.empty())
        Keys(step.text);
      else if (step.ch)
        Key(step.ch);
      else
        Ext(step.scan);
    }
    Choose(entry::kTaglinePrompt);
    EXPECT_EQ(console().PendingInput(), 0u);
    const std::string message = Message();
    if (c.oneOf.empty()) {
      EXPECT_EQ(message, "");
      continue;
    }
    bool found = false;
    for (const std::string& tagline : c.oneOf) found = found || message == "\r\n... " + tagline + "\r\n";
    EXPECT_TRUE(found) << message;
  }
  EXPECT_EQ(ReadBytes("default.tag"), kListFile);  // nothing was added to the file
}

TEST_F(TaglineListTest, SearchWindowAndMissingFileMessages) {
  console().RecordScreens(true);
  Ext(alt::S);
  Keys("zebra");
  Key(ui::kEnter);
  Key(' ');
  Ext(alt::F);
  Keys("missing.tag");
  Key(ui::kEnter);
  Key(' ');
  Key(ui::kEsc);
  Choose(entry::kTaglinePrompt);
  EXPECT_TRUE(console().SawText("Search tagline"));
  EXPECT_TRUE(console().SawText("Tagline not found."));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(259)));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(260)));
}

// --- Typing a tagline ---

TEST_F(TaglineTest, EnterTaglineTogglesItsBoxWithAnyAltLetter) {
  const struct {
    std::vector<Step> keys;
    const char* text;
    bool addToFile;
  } cases[] = {
      {{T("Hand made"), K(ui::kEnter)}, "Hand made", false},
      {{T("Hand"), S(alt::X), T(" made"), K(ui::kEnter)}, "Hand made", true},
      {{S(alt::X), S(alt::A), T("x"), K(ui::kEnter)}, "x", false},
      {{T("gone"), S(alt::X), K(ui::kEsc)}, "", true},  // Esc empties the text
  };
  for (const auto& c : cases) {
    for (const Step& step : c.keys) {
      if (!step.text.empty())
        Keys(step.text);
      else if (step.ch)
        Key(step.ch);
      else
        Ext(step.scan);
    }
    std::string text = "old";
    EXPECT_EQ(entry::EnterTagline(text), c.addToFile) << c.text;
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(TaglineTest, EnterTaglineWindowShowsItsCheckBox) {
  Keys("abc");
  Ext(alt::X);
  std::string text;
  EXPECT_THROW(entry::EnterTagline(text), platform::KeysExhausted);
  EXPECT_NE(console().Dump().find(config::GetLanguageText(244)), std::string::npos);
  EXPECT_NE(console().Row(13).find(config::GetLanguageText(245)), std::string::npos);
  EXPECT_EQ(console().CharAt(27, 13), 251);
  EXPECT_EQ(Shown(4, 11, 3), "abc");
}

TEST_F(TaglineTest, ManualTaglineWithTheBoxIsAddedToTheTaglineFile) {
  WriteBytes("default.tag", "Old tagline");  // no line end after the last line
  WriteBytes("msgtemp.txt", "Text.\r\n");
  Keys("New one for @RTO@");
  Ext(alt::X);
  Key(ui::kEnter);
  model::CurrentReplyHeader().to = "Ann";
  Choose(entry::kTaglineManual);
  EXPECT_EQ(Message(), "Text.\r\n\r\n... New one for Ann\r\n");
  // The file keeps the tagline as typed; its macros are expanded whenever it is used.
  EXPECT_EQ(ReadBytes("default.tag"), "Old tagline\r\nNew one for @RTO@\r\n");

  // Without the box the file stays as it is.
  Keys("Just this once");
  Key(ui::kEnter);
  Choose(entry::kTaglineManual);
  EXPECT_EQ(ReadBytes("default.tag"), "Old tagline\r\nNew one for @RTO@\r\n");
}

// --- The tagline manager ---

class TaglineManagerTest : public TaglineTest {
 protected:
  // A manager that writes its answer (or nothing) into JH1.REP of the current directory.
  void Manager(const std::string& answer) {
    const std::string script = dir_.file("manager.sh");
    WriteBytes(script, "#!/bin/sh\n" + (answer.empty() ? std::string() : "printf '" + answer + "' > JH1.REP\n"));
    ::chmod(script.c_str(), 0755);
    platform::SetFieldText(config::Cfg().taglineManager, script + " --pick");
  }
};

TEST_F(TaglineManagerTest, TakesTheFirstLineOfItsAnswerFile) {
  Manager("From the manager\\r\\nsecond line\\r\\n");
  Choose(entry::kTaglineExternal);
  EXPECT_EQ(Message(), "\r\n... From the manager\r\n");
  EXPECT_FALSE(platform::FileExists("JH1.REP"));
  EXPECT_EQ(console().SuspendCount(), 1);  // the terminal was handed over
}

TEST_F(TaglineManagerTest, AnswersAreCutTo75Characters) {
  Manager(std::string(90, 'm'));
  Choose(entry::kTaglineExternal);
  EXPECT_EQ(Message(), "\r\n... " + std::string(75, 'm') + "\r\n");
}

TEST_F(TaglineManagerTest, NoAnswerShowsAMessage) {
  Manager("");
  console().RecordScreens(true);
  Key(' ');
  Choose(entry::kTaglineExternal);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(261)));
  EXPECT_FALSE(platform::FileExists("msgtemp.txt"));
}

TEST_F(TaglineManagerTest, AnExternalLineInTheListRunsTheManager) {
  WriteBytes("default.tag", kListFile);
  Manager("Managed");
  for (int i = 0; i < 3; ++i) Ext(ui::scan::Down);
  Key(ui::kEnter);
  Choose(entry::kTaglinePrompt);
  EXPECT_EQ(Message(), "\r\n... Managed\r\n");
}

// --- Signatures ---

TEST_F(TaglineTest, SignatureLinesAreAppendedUpToAnEndOfFileMark) {
  WriteBytes("corsig.txt", "-- \r\n\x01Kludge-like\nWith \x1a inside\rLast\r\n\x1a" "after the end\r\n");
  WriteBytes("msgtemp.txt", "Text.\r\n");
  EXPECT_TRUE(entry::AppendSignature("msgtemp.txt", "corsig.txt"));
  EXPECT_EQ(Message(), "Text.\r\n-- \r\n@Kludge-like\r\nWith   inside\r\nLast\r\n");
  EXPECT_FALSE(entry::AppendSignature("msgtemp.txt", "missing.txt"));
  EXPECT_EQ(Message(), "Text.\r\n-- \r\n@Kludge-like\r\nWith   inside\r\nLast\r\n");
}
