#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/colours.h"
#include "entry/editor.h"
#include "entry/editortext.h"
#include "support/fixture.h"
#include "support/help.h"
#include "ui/input.h"

using config::ColourEntry;
using entry::EditorExit;
using entry::EditorText;
using entry::RunInternalEditor;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

constexpr uint8_t kCtrlA = 1, kCtrlX = 24, kCtrlY = 25;

std::string Letters(size_t n, char first = 'a') {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += char(first + i % 26);
  return out;
}

// "word01 word02 ..." : n words of six characters, separated by blanks.
std::string Words(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) out += ' ';
    char word[16];
    std::snprintf(word, sizeof word, "word%02d", i);
    out += word;
  }
  return out;
}

// The text as it would be saved.
std::string Saved(const EditorText& text) {
  std::string out;
  for (const auto& line : text.Lines()) {
    out += line.text;
    out += line.continued ? (line.text.empty() || line.text.back() != ' ' ? " " : "") : "\r";
  }
  return out;
}

std::vector<std::string> LineTexts(const EditorText& text) {
  std::vector<std::string> out;
  for (const auto& line : text.Lines()) out.push_back(line.text);
  return out;
}

}  // namespace

// --- The text and its wrapping ---

TEST(EditorTextTest, EightyLettersWithoutABlankBreakBeforeTheLastTwo) {
  EditorText text;
  const std::string letters = Letters(80);
  text.InsertText(letters);
  ASSERT_EQ(text.Lines().size(), 2u);
  EXPECT_EQ(text.Lines()[0].text, letters.substr(0, 78));
  EXPECT_TRUE(text.Lines()[0].continued);
  EXPECT_EQ(text.Lines()[1].text, letters.substr(78));
  EXPECT_FALSE(text.Lines()[1].continued);
  EXPECT_EQ(text.CurrentLine(), 1u);
  EXPECT_EQ(text.Column(), 2u);
}

TEST(EditorTextTest, TypingBeforeTheLastLetterOfAFullLineKeepsTheOrder) {
  EditorText text;
  text.InsertText(Letters(79));
  text.CursorLeft();
  text.InsertChar('!');
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{Letters(78), "!" + Letters(79).substr(78)}));
  EXPECT_EQ(text.CurrentLine(), 1u);
  EXPECT_EQ(text.Column(), 1u);
}

TEST(EditorTextTest, WordsPastColumn79MoveOnAndTheLineKeepsItsBlank) {
  EditorText text;
  text.InsertText(Words(12));  // 83 characters
  ASSERT_EQ(text.Lines().size(), 2u);
  // word12 would run from column 78 to 83: it moves, the blank before it stays.
  EXPECT_EQ(text.Lines()[0].text, Words(11) + " ");
  EXPECT_TRUE(text.Lines()[0].continued);
  EXPECT_EQ(text.Lines()[1].text, "word12");
  EXPECT_EQ(text.CurrentLine(), 1u);
  EXPECT_EQ(text.Column(), 6u);
}

TEST(EditorTextTest, ParagraphsAreSavedAsSingleLines) {
  EditorText text;
  text.InsertText(Words(30));  // wraps over three screen lines
  EXPECT_EQ(text.Lines().size(), 3u);
  text.SplitLine();
  text.InsertText("Second paragraph.");
  EXPECT_EQ(Saved(text), Words(30) + "\rSecond paragraph.\r");
}

TEST(EditorTextTest, InsertingInsideAParagraphReflowsTheLinesBelow) {
  const struct {
    size_t line, column;
    std::string typed;
  } cases[] = {
      {0, 0, "Start "},
      {0, 40, "inserted words in the middle "},
      {0, 76, "xyz"},                  // before the blank that ends the first line
      {0, 77, "xyz"},                  // after it
      {1, 3, Letters(90, 'A')},        // a word longer than a line
      {2, 0, "more "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorText text;
    const std::string paragraph = Words(33);
    text.InsertText(paragraph);
    ASSERT_EQ(text.Lines().size(), 3u);
    // Where the cursor goes in the text stream.
    size_t offset = 0;
    for (size_t i = 0; i < c.line; ++i) offset += text.Lines()[i].text.size();
    offset += c.column;
    for (size_t i = text.CurrentLine(); i > c.line; --i) text.CursorUp();
    text.CursorHome();
    for (size_t i = 0; i < c.column; ++i) text.CursorRight();
    text.InsertText(c.typed);

    std::string expected = paragraph;
    expected.insert(offset, c.typed);
    std::string joined;
    for (const auto& line : text.Lines()) {
      EXPECT_LE(line.text.size(), entry::kEditorWrapLength);
      joined += line.text;
    }
    EXPECT_EQ(joined, expected);
    // The cursor stays right after what was typed.
    size_t cursor = text.Column();
    for (size_t i = 0; i < text.CurrentLine(); ++i) cursor += text.Lines()[i].text.size();
    EXPECT_EQ(cursor, offset + c.typed.size());
  }
}

TEST(EditorTextTest, EnterSplitsAndHandsOnTheLineEnd) {
  EditorText text;
  text.InsertText(Words(12));  // soft first line, hard second
  text.CursorUp();
  text.CursorHome();
  for (int i = 0; i < 6; ++i) text.CursorRight();
  text.SplitLine();
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"word01", " " + Words(11).substr(7) + " ", "word12"}));
  EXPECT_FALSE(text.Lines()[0].continued);
  EXPECT_TRUE(text.Lines()[1].continued);  // the split line's soft end went to the new line
  EXPECT_EQ(text.CurrentLine(), 1u);
  EXPECT_EQ(text.Column(), 0u);
}

TEST(EditorTextTest, BackspaceJoinsLinesAndRemovesTheEmptiedOne) {
  EditorText text;
  text.InsertText("hello");
  text.SplitLine();
  text.InsertText("world");
  text.SplitLine();
  text.InsertText("third");
  text.CursorUp();
  text.CursorHome();
  text.Backspace();
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"hello world", "third"}));
  EXPECT_FALSE(text.Lines()[0].continued);  // the removed line's hard end
  EXPECT_EQ(text.CurrentLine(), 0u);
  EXPECT_EQ(text.Column(), 6u);  // the join point
  EXPECT_EQ(Saved(text), "hello world\rthird\r");

  // Backspace at column 0 of the first line does nothing; inside a line it deletes.
  text.CursorHome();
  text.Backspace();
  EXPECT_EQ(text.Lines()[0].text, "hello world");
  text.CursorEnd();
  text.Backspace();
  EXPECT_EQ(text.Lines()[0].text, "hello worl");
}

TEST(EditorTextTest, BackspaceJoiningALongLineReflowsIt) {
  EditorText text;
  text.InsertText(Words(10));  // 69 characters
  text.SplitLine();
  text.InsertText(Words(3));
  text.CursorHome();
  text.Backspace();
  // Seventy characters and "word02 word03" do not fit one line: the rest goes on in the emptied line.
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{Words(10) + " word01 ", "word02 word03"}));
  EXPECT_TRUE(text.Lines()[0].continued);
  EXPECT_FALSE(text.Lines()[1].continued);
  EXPECT_EQ(text.CurrentLine(), 0u);
  EXPECT_EQ(text.Column(), 70u);
}

TEST(EditorTextTest, BackspaceJoinThatWrapsLeavesTheCursorAtTheJoinPoint) {
  const struct {
    const char* name;
    std::string first, second;
    std::vector<std::string> lines;
    size_t line, column;  // the cursor: before the first character of the joined line
  } cases[] = {
      {"the joined text begins the next line", Words(11), "next", {Words(11) + " ", "next"}, 1, 0},
      {"the first line's last word moves on too", Words(11) + " ab", "cd", {Words(11) + " ", "ab cd"}, 1, 3},
      {"the join point stays on the first line", "start", Words(11), {"start " + Words(10) + " ", "word11"}, 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorText text;
    text.InsertText(c.first);
    text.SplitLine();
    text.InsertText(c.second);
    text.CursorHome();
    text.Backspace();
    EXPECT_EQ(LineTexts(text), c.lines);
    EXPECT_EQ(text.CurrentLine(), c.line);
    EXPECT_EQ(text.Column(), c.column);
    text.InsertChar('!');  // goes in where the two lines met
    EXPECT_EQ(Saved(text), c.first + " !" + c.second + "\r");
  }
}

TEST(EditorTextTest, CtrlYRemovesTheLineAndOnlyEmptiesTheLast) {
  EditorText text;
  text.InsertText("one");
  text.SplitLine();
  text.InsertText("two two");
  text.SplitLine();
  text.InsertText("x");
  text.CursorUp();
  text.CursorEnd();
  text.RemoveLine();
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"one", "x"}));
  EXPECT_EQ(text.CurrentLine(), 1u);
  EXPECT_EQ(text.Column(), 1u);  // limited to the new line's length
  text.RemoveLine();
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"one", ""}));
  text.CursorUp();
  text.RemoveLine();
  text.RemoveLine();
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{""}));
}

TEST(EditorTextTest, LoadingCutsLongLinesAndEndsLinesAtCrLfOrBoth) {
  testsupport::TempDir dir;
  const struct {
    std::string file;
    std::vector<std::string> lines;
  } cases[] = {
      {Letters(100) + "\r\n", {Letters(81), Letters(100).substr(81)}},
      {Letters(81) + "\r\nnext\r\n", {Letters(81), "next"}},
      {"one\rtwo\r", {"one", "two"}},  // the editor's own saved form
      {"one\n\ntwo", {"one", "", "two"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    WriteBytes(dir.file("t.txt"), c.file);
    EditorText text;
    EXPECT_TRUE(text.Load(dir.file("t.txt")));
    EXPECT_EQ(LineTexts(text), c.lines);
    for (const auto& line : text.Lines()) EXPECT_FALSE(line.continued);
  }
  EditorText missing;
  EXPECT_FALSE(missing.Load(dir.file("none.txt")));
  EXPECT_EQ(LineTexts(missing), (std::vector<std::string>{""}));
}

TEST(EditorTextTest, TypingIntoAnOverlongLoadedLineWrapsIt) {
  testsupport::TempDir dir;
  WriteBytes(dir.file("t.txt"), Letters(81) + "\r\n");
  EditorText text;
  ASSERT_TRUE(text.Load(dir.file("t.txt")));
  for (int i = 0; i < 5; ++i) text.CursorRight();
  text.InsertChar('!');
  std::string joined;
  for (const auto& line : text.Lines()) {
    EXPECT_LE(line.text.size(), entry::kEditorWrapLength);
    joined += line.text;
  }
  EXPECT_EQ(joined, Letters(5) + "!" + Letters(81).substr(5));
  EXPECT_EQ(text.CurrentLine(), 0u);
  EXPECT_EQ(text.Column(), 6u);
}

TEST(EditorTextTest, LineColourClasses) {
  const struct {
    const char* text;
    config::ColourEntry entry;
  } cases[] = {
      {"... a tagline", config::ColourEntry::EditorTagline},
      {"JS> quoted", config::ColourEntry::EditorQuote},
      {"abcdef> quoted late", config::ColourEntry::EditorQuote},
      {"abcdefg> too late", config::ColourEntry::EditorText},
      {"\"a> b\"", config::ColourEntry::EditorText},
      {"<a> tag", config::ColourEntry::EditorText},
      {"plain", config::ColourEntry::EditorText},
      {"", config::ColourEntry::EditorText},
  };
  for (const auto& c : cases) EXPECT_EQ(entry::EditorLineColourEntry(c.text), c.entry) << c.text;
}

// --- The editor on screen ---

class EditorTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    config::SetColour(ColourEntry::TitleBar, 0x70);
    config::SetColour(ColourEntry::EditorText, 0x07);
    config::SetColour(ColourEntry::EditorQuote, 0x0A);
    config::SetColour(ColourEntry::EditorTagline, 0x0E);
    file_ = dir_.file("msgtemp.txt");
  }
  EditorExit Run() { return RunInternalEditor(file_); }

  testsupport::TempDir dir_;
  std::string file_;
};

TEST_F(EditorTest, CtrlXSavesParagraphsAsSingleLines) {
  Keys(Words(30));
  Key(ui::kEnter);
  Keys("JS> a quote");
  Key(ui::kEnter);
  Key(kCtrlX);
  EXPECT_EQ(Run(), EditorExit::Saved);
  EXPECT_EQ(ReadBytes(file_), Words(30) + "\rJS> a quote\r\r");
}

TEST_F(EditorTest, CtrlAAsksBeforeThrowingChangesAway) {
  const struct {
    const char* name;
    std::function<void()> keys;
    bool asked;
    EditorExit exit;
    std::string file;
  } cases[] = {
      {"nothing changed: no question", [this] { Key(kCtrlA); }, false, EditorExit::Aborted,
       "original\r\n"},
      {"typed and deleted again: no question",
       [this] {
         Keys("ab");
         Key(ui::kBackspace);
         Key(ui::kBackspace);
         Key(kCtrlA);
       },
       false, EditorExit::Aborted, "original\r\n"},
      {"changed, yes: thrown away",
       [this] {
         Keys("changed ");
         Key(kCtrlA);
         Keys("y");
       },
       true, EditorExit::Abandoned, "original\r\n"},
      {"changed, no: back to the text",
       [this] {
         Keys("changed ");
         Key(kCtrlA);
         Keys("n");
         Keys("and ");
         Key(kCtrlX);
       },
       true, EditorExit::Saved, "changed and original\r"},
      {"changed, Esc and Enter: back to the text",
       [this] {
         Keys("x");
         Key(kCtrlA);
         Key(ui::kEsc);
         Key(kCtrlA);
         Key(ui::kEnter);
         Key(kCtrlX);
       },
       true, EditorExit::Saved, "xoriginal\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file_, "original\r\n");
    c.keys();
    const size_t seen = console().Screens().size();
    console().RecordScreens(true);
    EXPECT_EQ(Run(), c.exit);
    console().RecordScreens(false);
    const auto& screens = console().Screens();
    const bool asked = std::any_of(screens.begin() + std::ptrdiff_t(seen), screens.end(), [](const std::string& screen) {
      return screen.find("Throw the changes away? (y/N)") != std::string::npos;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(ReadBytes(file_), c.file);
  }
}

TEST_F(EditorTest, CtrlYRemovesTheCursorLine) {
  WriteBytes(file_, "first\r\nsecond\r\nthird\r\n");
  Ext(ui::scan::Down);
  Key(kCtrlY);
  Key(kCtrlX);
  EXPECT_EQ(Run(), EditorExit::Saved);
  EXPECT_EQ(ReadBytes(file_), "first\rthird\r");
}

TEST_F(EditorTest, CursorKeysMoveWithinTheText) {
  WriteBytes(file_, "abc\r\nlonger line\r\n");
  // End on the long line, up to the short one (column limited to 3), then type.
  Ext(ui::scan::Down);
  Ext(ui::scan::End);
  Ext(ui::scan::Up);
  Keys("!");
  Ext(ui::scan::Home);
  Ext(ui::scan::Right);
  Keys("-");
  Ext(ui::scan::Left);
  Ext(ui::scan::Left);
  Ext(ui::scan::Left);
  Keys("<");
  Key(kCtrlX);
  Run();
  EXPECT_EQ(ReadBytes(file_), "<a-bc!\rlonger line\r");
}

TEST_F(EditorTest, ShowsTheHelpLineAndColoursLinesByKind) {
  WriteBytes(file_, "plain text\r\nJS> quoted\r\n... tagline\r\n");
  Keys("x");
  EXPECT_THROW(Run(), platform::KeysExhausted);
  EXPECT_NE(console().Row(1).find("Ctrl-Y = Remove line, Ctrl-X = Save, Ctrl-A = Abort"), std::string::npos);
  EXPECT_EQ(console().AttrAt(1, 1), 0x70);
  EXPECT_EQ(console().Row(2).substr(0, 11), "xplain text");
  EXPECT_EQ(console().AttrAt(1, 2), 0x07);
  EXPECT_EQ(console().AttrAt(1, 3), 0x0A);
  EXPECT_EQ(console().AttrAt(1, 4), 0x0E);
  EXPECT_EQ(console().Cursor().x, 2);
  EXPECT_EQ(console().Cursor().y, 2);
}

TEST_F(EditorTest, F1ListsTheKeysAndLeavesTheTextAsItWas) {
  WriteBytes(file_, "kept\r\n");
  console().RecordScreens(true);
  Ext(ui::scan::F1);
  Key(ui::kEsc);  // the help goes
  Keys("!");
  Key(kCtrlX);
  EXPECT_EQ(Run(), EditorExit::Saved);
  EXPECT_EQ(ReadBytes(file_), "!kept\r");
  const std::string screen = "Internal editor";
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Ctrl-X", "Save the text and leave"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Ctrl-A", "Leave without saving"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Ctrl-Y", "Remove the line"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Backspace", "Delete the character before the cursor"));
}

TEST_F(EditorTest, TheTextScrollsWithTheCursor) {
  std::string file;
  for (int i = 1; i <= 30; ++i) file += "line " + std::to_string(i) + "\r\n";
  WriteBytes(file_, file);
  for (int i = 0; i < 25; ++i) Ext(ui::scan::Down);  // rows 2 to 25 hold 24 lines
  EXPECT_THROW(Run(), platform::KeysExhausted);
  EXPECT_EQ(console().Row(2).substr(0, 7), "line 3 ");
  EXPECT_EQ(console().Row(25).substr(0, 8), "line 26 ");
  EXPECT_EQ(console().Cursor().y, 25);
}
