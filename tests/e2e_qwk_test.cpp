// The real program in a real terminal on a QWK packet: opened from the packet list, its conferences and
// messages read, a reply written and a conference added, the board's reply file built at closing (real
// zip), and taken in again when the packet is opened once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tools/builders/archive.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/qwk_builder.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

// An installation whose user reads straight away and signs replies without a tagline.
void InstallForQwk(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
}

builders::QwkMessage Message(uint16_t conference, uint32_t number, const char* from, const char* to,
                             const std::string& subject, const std::string& text) {
  builders::QwkMessage m;
  m.conference = conference;
  m.number = number;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

const std::string kLongSubject = "Offline readers compared: QWK, Blue Wave and SOUP";

// Board MYBBS: Main Board (0) with private mail to the user, E-Mail (2) with more of it, Local Chat (7)
// that the user does not get, and Offline Readers (1001, a number above 255) with a subject longer than
// the header holds and a text of many blocks. The door takes ADD and DROP, addressed to HMAIL.
builders::QwkPacket BoardPacket() {
  builders::QwkPacket p;
  p.bbsId = "MYBBS";
  p.systemName = "Harbour Light BBS";
  p.sysopLine = "Kaisa Nieminen, Sysop";
  p.userName = "DEMO USER";
  p.conferences = {{0, "Main Board"}, {2, "E-Mail"}, {7, "Local Chat"}, {1001, "Offline Readers"}};
  p.doorId = {{"DOOR", "HarbourMail"}, {"CONTROLNAME", "HMAIL"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}};

  builders::QwkMessage welcome = Message(0, 2201, "KAISA NIEMINEN", "DEMO USER", "Welcome to Harbour Light",
                                         "Hello Demo User,\n\nwelcome aboard!\n");
  welcome.status = '+';
  builders::QwkMessage hours = Message(0, 2202, "KAISA NIEMINEN", "ALL", "New opening hours",
                                       "From April on the board answers around the clock.\n");
  builders::QwkMessage mail = Message(2, 2204, "HENRIK SAND", "DEMO USER", "Your uploads",
                                      "The two files you sent are in the library now.\n");
  mail.status = '*';
  std::string comparison = "\xFF@SUBJECT: " + kLongSubject + "\n";
  for (int i = 1; i <= 30; ++i) comparison += "Point " + std::to_string(i) + " of the comparison of packet formats.\n";
  comparison += "The last line of the comparison.\n";
  builders::QwkMessage compare = Message(1001, 501, "PETER HOLM", "ALL", kLongSubject, comparison);
  compare.date = "03-08-24";
  compare.time = "14:30";
  p.messages = {welcome, hours, mail, compare};
  return p;
}

// The screen line that holds text, empty when there is none.
std::string LineWith(const std::string& screen, const std::string& text) {
  const size_t at = screen.find(text);
  if (at == std::string::npos) return std::string();
  const size_t newline = screen.rfind('\n', at);
  const size_t begin = newline == std::string::npos ? 0 : newline + 1;
  return screen.substr(begin, screen.find('\n', at) - begin);
}

// A text field of a QWK header as written: blank-padded to its width.
std::string Field(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// "MM-DD-YYHH:MM" for every minute from one time to another, as the local clock shows them.
std::set<std::string> MinutesBetween(std::time_t from, std::time_t to) {
  std::set<std::string> minutes;
  for (std::time_t t = from;; t = std::min(t + 60, to)) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y%H:%M", &tm);
    minutes.insert(text);
    if (t == to) break;
  }
  return minutes;
}

constexpr size_t kBlock = 128;

// One reply of a QWK reply file: its header block and its text blocks.
struct QwkReply {
  std::string header, text;
};

// The replies after the first block, each as long as its header's block count says. Every header is
// marked active, and every text ends its lines with 0xE3 alone, the last block padded with blanks and no
// block of padding only.
std::vector<QwkReply> RepliesOf(const std::string& file) {
  std::vector<QwkReply> replies;
  EXPECT_EQ(file.size() % kBlock, 0u);
  for (size_t at = kBlock; at + kBlock <= file.size();) {
    QwkReply r{file.substr(at, kBlock), ""};
    EXPECT_EQ(uint8_t(r.header[122]), 0xE1) << "reply " << replies.size() + 1;
    const std::string countField = r.header.substr(116, 6);
    const size_t blocks = size_t(std::atoi(countField.c_str()));
    if (blocks < 2 || at + blocks * kBlock > file.size()) {
      ADD_FAILURE() << "block count \"" << countField << "\" at " << at << " in " << file.size() << " bytes";
      break;
    }
    r.text = file.substr(at + kBlock, (blocks - 1) * kBlock);
    EXPECT_EQ(r.text.find_first_of("\r\n"), std::string::npos) << r.text;
    const size_t lastEnd = r.text.rfind('\xE3');
    EXPECT_NE(lastEnd, std::string::npos) << r.text;
    if (lastEnd != std::string::npos) {
      EXPECT_EQ(r.text.find_first_not_of(' ', lastEnd + 1), std::string::npos) << r.text;
      EXPECT_EQ(blocks, 2 + lastEnd / kBlock) << "a block of padding only";
    }
    replies.push_back(r);
    at += blocks * kBlock;
  }
  return replies;
}

uint16_t ConferenceOf(const QwkReply& r) { return uint16_t(uint8_t(r.header[123]) | uint8_t(r.header[124]) << 8); }

std::string Unzipped(const std::string& archive, const std::string& name) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(archive) + " " + name);
}

}  // namespace

TEST(WholeProgram, QwkPacketIsReadAndItsRepliesGoToTheBoardAndComeBack) {
  TempDir home;
  InstallForQwk(home);
  ASSERT_TRUE(builders::ZipQwkPacket(BoardPacket(), home.file("scratch") + "/", home.file("download/MYBBS.QWK")));
  const std::string replyPacket = home.file("upload/MYBBS.rep");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    QWK"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(40)) + " QWK ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(43)) + " 4 ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(44)) + " 2 ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(45)) + " 0 ")) << screen;
  EXPECT_TRUE(Has(screen, "BBS   : Harbour Light BBS")) << screen;
  EXPECT_TRUE(Has(screen, "Sysop : Kaisa Nieminen")) << screen;
  const std::string userRow = LineWith(screen, config::GetLanguageText(46));

  // The conferences with messages, with their totals and personal counts; Local Chat has none.
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, config::GetLanguageText(21)));
  ASSERT_TRUE(tmux.WaitFor("1001 Offline Readers")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     0 Main Board                                         2     1       2")) << screen;
  EXPECT_TRUE(Has(screen, "     2 E-Mail                                             1     1       1")) << screen;
  EXPECT_TRUE(Has(screen, "  1001 Offline Readers                                    1     \u00B7       1")) << screen;
  EXPECT_FALSE(Has(screen, "Local Chat")) << screen;

  // Names in mixed case, the private status, the date as the header gives it.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/2  #2201")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Kaisa Nieminen")) << screen;
  EXPECT_TRUE(Has(screen, "To    :Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :Welcome to Harbour Light")) << screen;
  EXPECT_TRUE(Has(screen, "Pvt")) << screen;
  EXPECT_TRUE(Has(screen, "03-10-24 09:15")) << screen;
  EXPECT_TRUE(Has(screen, "welcome aboard!")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));

  // The long subject shown whole from its line in the text, which is not shown; the last line of the
  // last block is there.
  tmux.Keys("Down");
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/1  #501")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "Subj  :" + kLongSubject)) << screen;
  EXPECT_TRUE(Has(screen, "From  :Peter Holm")) << screen;
  EXPECT_TRUE(Has(screen, "[Lines   31]")) << screen;
  EXPECT_TRUE(Has(screen, "\nPoint 1 of the comparison of packet formats.")) << screen;
  EXPECT_FALSE(Has(screen, "@SUBJECT")) << screen;
  tmux.Keys("End");
  ASSERT_TRUE(tmux.WaitFor("Point 30 of the comparison of packet formats.")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nThe last line of the comparison.")) << tmux.Screen();

  // A reply: header screen, the internal editor, Ctrl-X, saved from the after-edit menu.
  const std::time_t writtenFrom = std::time(nullptr);
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "Offline Readers"));
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(" PH> Point 1 of the comparison")) << tmux.Screen();
  tmux.Type("Thanks for the comparison, Peter.");
  tmux.Keys("Enter");  // the line of its own, above the quote
  ASSERT_TRUE(tmux.WaitFor("Thanks for the comparison, Peter." + std::string(47, ' ') + "\n * Original msg"))
      << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Reply in Offline Readers"); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("1/1  #501")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  EXPECT_TRUE(Has(tmux.Screen(), std::string(config::GetLanguageText(45)) + " 1 ")) << tmux.Screen();

  // The offline configuration is the area-change screen: every conference; Ins adds Local Chat, which
  // goes to the door as one more reply.
  tmux.Keys("o");
  ASSERT_TRUE(tmux.WaitFor("     7 QWK   Local Chat")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     0 QWK   Main Board")) << screen;
  EXPECT_TRUE(Has(screen, "     2 QWK   E-Mail")) << screen;
  EXPECT_TRUE(Has(screen, "  1001 QWK   Offline Readers")) << screen;
  tmux.Keys("Down");
  tmux.Keys("Down");
  tmux.Keys("IC");
  ASSERT_TRUE(tmux.WaitFor("+    7 QWK   Local Chat")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(45)) + " 2 ")) << tmux.Screen();

  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.QWK"));
  const std::time_t writtenTo = std::time(nullptr);

  // The reply packet holds the board's reply file: the id block, then the reply and the ADD.
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  const std::string listing = testsupport::Capture("unzip -Z1 " + testsupport::ShellQuote(replyPacket));
  EXPECT_TRUE(Has(listing, "MYBBS.MSG\n")) << listing;
  std::string msg = Unzipped(replyPacket, "MYBBS.MSG");
  ASSERT_GE(msg.size(), kBlock);
  EXPECT_EQ(msg.substr(0, kBlock), Field("MYBBS", kBlock));
  std::vector<QwkReply> replies = RepliesOf(msg);
  ASSERT_EQ(replies.size(), 2u);
  const std::set<std::string> minutes = MinutesBetween(writtenFrom, writtenTo);

  const QwkReply& reply = replies[0];
  EXPECT_EQ(reply.header[0], ' ');
  EXPECT_EQ(reply.header.substr(1, 7), Field("1001", 7));
  EXPECT_EQ(minutes.count(reply.header.substr(8, 13)), 1u) << reply.header.substr(8, 13);
  EXPECT_EQ(reply.header.substr(21, 25), Field("PETER HOLM", 25));
  EXPECT_EQ(reply.header.substr(46, 25), Field("DEMO USER", 25));
  EXPECT_EQ(reply.header.substr(71, 25), kLongSubject.substr(0, 25));
  EXPECT_EQ(reply.header.substr(108, 8), Field("501", 8));
  EXPECT_EQ(ConferenceOf(reply), 1001);
  EXPECT_EQ(reply.text.rfind("Thanks for the comparison, Peter.\xE3", 0), 0u) << reply.text;
  EXPECT_TRUE(Has(reply.text, "\xE3 PH> Point 1 of the comparison of packet formats.\xE3")) << reply.text;
  EXPECT_TRUE(Has(reply.text, "\xE3 PH> The last line of the comparison.\xE3")) << reply.text;
  EXPECT_GT(reply.text.size(), 8 * kBlock);

  const QwkReply& add = replies[1];
  EXPECT_EQ(add.header[0], '*');
  EXPECT_EQ(add.header.substr(1, 7), Field("7", 7));
  EXPECT_EQ(minutes.count(add.header.substr(8, 13)), 1u) << add.header.substr(8, 13);
  EXPECT_EQ(add.header.substr(21, 25), Field("HMAIL", 25));
  EXPECT_EQ(add.header.substr(46, 25), Field("DEMO USER", 25));
  EXPECT_EQ(add.header.substr(71, 25), Field("ADD", 25));
  EXPECT_EQ(ConferenceOf(add), 7);
  EXPECT_EQ(add.text, Field("ADD\xE3", kBlock));
  EXPECT_TRUE(fs::is_empty(home.file("reply")));

  // Dates of other days, so that taking the replies in cannot pass with the clock's.
  replies[0].header.replace(8, 13, "03-15-2410:05");
  replies[1].header.replace(8, 13, "11-30-2323:59");
  msg = msg.substr(0, kBlock);
  for (const QwkReply& r : replies) msg += r.header + r.text;
  std::ofstream(home.file("scratch/MYBBS.MSG"), std::ios::binary) << msg;
  fs::remove(replyPacket);
  ASSERT_TRUE(builders::ZipFiles(replyPacket, {home.file("scratch/MYBBS.MSG")}));

  // Opened again, now numbered: the reply packet is taken in, and the replies are there again.
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "MYBBS    001"));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Reply packet MYBBS.rep dated")) << tmux.Screen();
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(45)) + " 2 ")) << screen;
  // Nothing of the unpacking banner is left between the windows.
  EXPECT_EQ(LineWith(screen, config::GetLanguageText(46)), userRow) << screen;

  // Closed again, the reply file comes out as it went in, dates and all.
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.001"));
  EXPECT_EQ(Unzipped(replyPacket, "MYBBS.MSG"), msg);
  EXPECT_TRUE(fs::is_empty(home.file("reply")));

  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
