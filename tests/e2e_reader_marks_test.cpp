// The real program in a real terminal: flags and marks set in the reader and the title scan survive
// closing and reopening the packet, saving a message to a file, and Alt-D taking the messages with the
// Del mark out of a Blue Wave packet.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/walks.h"
#include "tools/builders/archive.h"
#include "tools/builders/bluewave_builder.h"
#include "ui/screen.h"

using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::Has;

namespace {

// Where the header shows a flag or mark (column, row); set and clear ones differ by colour only.
struct HeaderWord {
  int x, y;
};
constexpr HeaderWord kRead{53, 2}, kSaved{66, 2}, kPrinted{72, 2}, kReplyMark{59, 4}, kPrintMark{70, 4},
    kDelMark{76, 4};

// "Printed" is never set in these tests: the look of a clear word.
bool IsSet(TmuxSession& tmux, HeaderWord w) {
  return tmux.StyleAt(w.x, w.y) != tmux.StyleAt(kPrinted.x, kPrinted.y);
}

// The title scan's flag columns spelt in ASCII: "*" read, "$" private, "." nothing there, the mark
// letters as they are.
std::string ListFlags(const std::string& ascii) {
  std::string shown;
  for (char c : ascii) shown += c == '*' ? "\u263C" : c == '$' ? "\u20A7" : c == '.' ? "\u00B7" : std::string(1, c);
  return shown;
}

const std::string kMainBoardRow = "     1 Main Board                                         ";

std::string AreaListTitle() { return config::GetLanguageText(21); }

// From the main menu through the packet list (the packet listed as listed) and the packet menu into the
// area list.
void OpenAreaList(TmuxSession& tmux, const std::string& listed) {
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, listed, AreaListTitle()));
}

// From the area list back to the main menu, closing the packet with its read marks saved (the close
// window numbers the packet MYBBS.001).
void ClosePacket(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(48)) + "MYBBS.SU1")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "[\u221A] " + ui::HotTextPlain(config::GetLanguageText(49)))) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
}

// The packet in the download directory, made the moment before it is read: the close must still put the
// files changed here back into it, although the packer adds only files newer than the packed ones.
bool MakePacket(const TempDir& home, const builders::BwPacket& bw) {
  const std::vector<std::string> files = builders::WriteBlueWavePacket(bw, home.file("scratch") + "/");
  return !files.empty() && builders::ZipFiles(home.file("download/MYBBS.SU1"), files);
}

}  // namespace

TEST(WholeProgram, FlagsAndMarksShowAtOnceAndSurviveReopeningThePacket) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  ASSERT_TRUE(MakePacket(home, testsupport::SampleBwPacket()));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_NO_FATAL_FAILURE(OpenAreaList(tmux, "MYBBS    SU1"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();

  // Ctrl-R: the Reply mark.
  EXPECT_FALSE(IsSet(tmux, kReplyMark));
  tmux.Keys("C-r");
  EXPECT_TRUE(tmux.WaitUntil([&] { return IsSet(tmux, kReplyMark); })) << tmux.Screen();

  // The message was unread when its header was drawn; shown again it is read, and "*" clears that.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2")) << tmux.Screen();
  tmux.Keys("Left");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kReplyMark));
  ASSERT_TRUE(IsSet(tmux, kRead));
  tmux.Type("*");
  EXPECT_TRUE(tmux.WaitUntil([&] { return !IsSet(tmux, kRead); })) << tmux.Screen();

  // The title scan shows both; Ctrl-P there puts the Print mark on the second message.
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor("Welcome                        " + ListFlags("...R..$"))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Maintenance                    " + ListFlags("*......"))) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("C-p");
  ASSERT_TRUE(tmux.WaitFor("Maintenance                    " + ListFlags("*...P.."))) << tmux.Screen();

  // Esc leaves the reader. Closed and opened again, the packet still counts the first message unread
  // and the reader starts on it, with its Reply mark; the second is read and has its Print mark.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMainBoardRow + "3     1       2")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(ClosePacket(tmux));
  ASSERT_NO_FATAL_FAILURE(OpenAreaList(tmux, "MYBBS    001"));
  ASSERT_TRUE(tmux.WaitFor(kMainBoardRow + "3     1       2")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kReplyMark));
  EXPECT_FALSE(IsSet(tmux, kPrintMark));
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kRead));
  EXPECT_TRUE(IsSet(tmux, kPrintMark));
  EXPECT_FALSE(IsSet(tmux, kReplyMark));
}

TEST(WholeProgram, SavingAMessageWritesTheTemplateAndTheTextAt79Columns) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  std::filesystem::copy_file(testsupport::SourcePath("data/savemsg.tpl"), home.file("savemsg.tpl"));
  // One paragraph far wider than the saved lines, and wider than this terminal's text too.
  std::vector<std::string> words;
  std::string paragraph;
  for (int i = 1; i <= 60; ++i) {
    words.push_back((i % 3 ? "word" : "longerword") + std::to_string(i));
    paragraph += (i > 1 ? " " : "") + words.back();
  }
  builders::BwPacket bw = testsupport::SampleBwPacket();
  bw.areas[0].messages[0].text = "Hello Demo User,\n" + paragraph + "\n";
  ASSERT_TRUE(MakePacket(home, bw));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()}, 100, 25);
  ASSERT_NO_FATAL_FAILURE(OpenAreaList(tmux, "MYBBS    SU1"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  ASSERT_FALSE(IsSet(tmux, kSaved));
  tmux.Keys("S");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(114))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("MAIN.txt")) << tmux.Screen();
  tmux.Keys("Enter");
  // The flag is set once the file is written and closed.
  ASSERT_TRUE(tmux.WaitUntil([&] { return IsSet(tmux, kSaved); })) << tmux.Screen();

  // The template's lines with the message's values, then the text laid out for 79 columns: every word in
  // its place, no line longer, and each line as full as the next word allows.
  std::istringstream saved(testsupport::ReadBytes(home.file("MAIN.txt")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(saved, line);) lines.push_back(line);
  const std::string rule(76, '=');
  const std::vector<std::string> header = {rule,
                                           "Area: MAIN / Main Board",
                                           "From: Marta Lindqvist                       Msg #101",
                                           "To  : Demo User                             10 Mar 24 09:15:00",
                                           "Subj: Welcome",
                                           rule,
                                           "Hello Demo User,"};
  ASSERT_GT(lines.size(), header.size() + 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(header.size())), header);
  EXPECT_EQ(lines.back(), "");  // the line end after the text
  std::vector<std::string> text(lines.begin() + long(header.size()), lines.end() - 1);
  std::vector<std::string> savedWords;
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_LE(text[i].size(), 79u) << text[i];
    std::istringstream split(text[i]);
    for (std::string word; split >> word;) savedWords.push_back(word);
    if (i + 1 < text.size()) {
      const std::string next = text[i + 1].substr(0, text[i + 1].find(' '));
      EXPECT_GT(text[i].size() + 1 + next.size(), 78u) << text[i];
    }
  }
  EXPECT_EQ(savedWords, words);
}

TEST(WholeProgram, AltDTakesTheDelMarkedMessagesOutOfThePacket) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  ASSERT_TRUE(MakePacket(home, testsupport::SampleBwPacket()));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_NO_FATAL_FAILURE(OpenAreaList(tmux, "MYBBS    SU1"));

  // Delete marks the second message of the Main Board and goes on to the third, which gets the Reply
  // mark; in C Programming the first message is marked.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2")) << tmux.Screen();
  tmux.Keys("DC");
  ASSERT_TRUE(tmux.WaitFor("3/3  #3")) << tmux.Screen();
  tmux.Keys("C-r");
  ASSERT_TRUE(tmux.WaitUntil([&] { return IsSet(tmux, kReplyMark); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  tmux.Keys("Enter");  // the bar went on to the next area with unread messages
  ASSERT_TRUE(tmux.WaitFor("1/2  #1")) << tmux.Screen();
  tmux.Keys("DC");
  ASSERT_TRUE(tmux.WaitFor("2/2  #2")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMainBoardRow + "3     1       \u00B7")) << tmux.Screen();

  // Alt-D: one message fewer in each area, in the list at once and in the packet opened again.
  tmux.Keys("M-d");
  const std::string mainRow = kMainBoardRow + "2     1       \u00B7";
  const std::string echoRow = "     3 C Programming                                      1     1       \u00B7";
  ASSERT_TRUE(tmux.WaitFor(mainRow)) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), echoRow)) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(ClosePacket(tmux));
  ASSERT_NO_FATAL_FAILURE(OpenAreaList(tmux, "MYBBS    001"));
  ASSERT_TRUE(tmux.WaitFor(mainRow)) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), echoRow)) << tmux.Screen();

  // The remaining messages with their texts, their Read flags and the Reply mark where it was put; no
  // Del mark is left on any of them.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/2  #101")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "welcome!")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kRead));
  EXPECT_FALSE(IsSet(tmux, kReplyMark));
  EXPECT_FALSE(IsSet(tmux, kDelMark));
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/2  #3")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Anna Virtanen")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Thanks.")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kRead));
  EXPECT_TRUE(IsSet(tmux, kReplyMark));
  EXPECT_FALSE(IsSet(tmux, kDelMark));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  tmux.Keys("Enter");  // every message read: the bar went one row down
  ASSERT_TRUE(tmux.WaitFor("1/1  #2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Byte by byte.")) << tmux.Screen();
  EXPECT_TRUE(IsSet(tmux, kRead));
  EXPECT_FALSE(IsSet(tmux, kDelMark));
}
