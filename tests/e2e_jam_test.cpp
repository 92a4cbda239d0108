// The real program in a real terminal on the demo's JAM bases: the configuration file in the packet list,
// opened without an archiver, messages read, a reply and a netmail written straight into the bases, and
// everything there again, with the last-read positions kept, when the set is opened once more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "config/language.h"
#include "config/preferences.h"
#include "formats/jam/jam.h"
#include "formats/jam/records.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/jam_demo.h"
#include "ui/screen.h"

using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

// The area list's row of an area with its runs of blanks made one: "1 CORVALIND 4 · 4".
std::string AreaRow(const std::string& screen, const std::string& name) {
  const size_t at = screen.find(" " + name + " ");
  if (at == std::string::npos) return std::string();
  const size_t begin = screen.rfind('\n', at) + 1;
  const std::string line = screen.substr(begin, screen.find('\n', at) - begin);
  const size_t from = line.find_first_of("0123456789");
  const size_t to = std::min(line.rfind("\u2502"), line.size());
  std::string out;
  for (size_t i = from; i < to && i < line.size(); ++i)
    if (line[i] != ' ' || (!out.empty() && out.back() != ' ')) out += line[i];
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

formats::jam::LastRead LastReadOf(const std::string& path) {
  formats::jam::LastRead record{};
  const std::string bytes = testsupport::ReadBytes(path);
  EXPECT_EQ(bytes.size(), 16u) << path;
  if (bytes.size() >= 16) platform::RecordFromBytes(record, bytes.data());
  return record;
}

// Saves the message being written: Ctrl-X in the editor, then the first entry of the menu after it.
void SaveFromEditor(TmuxSession& tmux) {
  tmux.Keys("C-x");
  ASSERT_TRUE(tmux.WaitFor(ShownText(160))) << tmux.Screen();
  tmux.Keys("Enter");
}

void OpenTheSet(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "LOCALJAM COR"));
  EXPECT_TRUE(Has(tmux.Screen(), "BBS   : Corvalind Point")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "3 LOCAL"));
}

}  // namespace

TEST(WholeProgram, JamBasesAreReadAndWrittenInPlace) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  ASSERT_TRUE(builders::MakeJamDemo(home.file("download") + "/"));
  const std::string jam = home.file("jam") + "/";
  const std::string echoJhr = testsupport::ReadBytes(jam + "corvalind.jhr");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(OpenTheSet(tmux));
  std::string screen = tmux.Screen();
  // Each base with its count and unread count; the removed message is not counted.
  EXPECT_EQ(AreaRow(screen, "CORVALIND"), "1 CORVALIND 4 \u00B7 4") << screen;
  EXPECT_EQ(AreaRow(screen, "NETMAIL"), "2 NETMAIL 1 \u00B7 1") << screen;
  EXPECT_EQ(AreaRow(screen, "LOCAL"), "3 LOCAL 1 \u00B7 1") << screen;

  // Read the echo: header fields, date, text without its kludges; the removed message is skipped.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/4  #1")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Ann Berg")) << screen;
  EXPECT_TRUE(Has(screen, "To    :All")) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :Local bases at last")) << screen;
  EXPECT_TRUE(Has(screen, "11 Mar 24 13:14:56")) << screen;
  EXPECT_TRUE(Has(screen, "download, no reply packet to upload.")) << screen;
  EXPECT_FALSE(Has(screen, "PID:")) << screen;
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/4  #2")) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("3/4  #4")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "From  :Kaisa Nieminen")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), "Cheap watches")) << tmux.Screen();

  // A reply, written into the base at once.
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "CORVALIND"));
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("Thanks Kaisa, the reply goes straight into the base.");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(SaveFromEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Reply in CORVALIND"); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("#4")) << tmux.Screen();
  // The reader has it at once: the area holds one more message.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("4/5  #5")) << tmux.Screen();
  const std::string jhr = testsupport::ReadBytes(jam + "corvalind.jhr");
  ASSERT_GT(jhr.size(), echoJhr.size());
  const std::string added = jhr.substr(echoJhr.size());
  EXPECT_EQ(added.substr(0, 4), std::string("JAM\0", 4));
  EXPECT_TRUE(Has(added, "Demo User")) << added;
  EXPECT_TRUE(Has(added, "2:221/1.5 ")) << added;        // the MSGID with the area's address
  EXPECT_TRUE(Has(added, "2:221/3 65ef6a00")) << added;  // the REPLY: the answered message's MSGID
  const std::string jdt = testsupport::ReadBytes(jam + "corvalind.jdt");
  EXPECT_TRUE(Has(jdt, "Thanks Kaisa, the reply goes straight into the base.\r")) << jdt;
  EXPECT_TRUE(jdt.ends_with("--- Corvalind/386 v1.00b\r * Origin: Corvalind Point, the demo (2:221/1.5)\r")) << jdt;
  formats::jam::BaseHeader before, after;
  platform::RecordFromBytes(before, echoJhr.data());
  platform::RecordFromBytes(after, jhr.data());
  EXPECT_EQ(uint32_t(after.modCounter), uint32_t(before.modCounter) + 1);
  EXPECT_EQ(uint32_t(after.activeMsgs), uint32_t(before.activeMsgs) + 1);

  // Leaving the area keeps the last-read position: message number 5, four of five read.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return AreaRow(tmux.Screen(), "CORVALIND") == "1 CORVALIND 5 \u00B7 1"; }))
      << tmux.Screen();
  formats::jam::LastRead lastRead = LastReadOf(jam + "corvalind.jlr");
  EXPECT_EQ(uint32_t(lastRead.userCrc), formats::jam::JamCrc("Demo User"));
  EXPECT_EQ(uint32_t(lastRead.lastReadMsg), 5u);
  EXPECT_EQ(uint32_t(lastRead.highReadMsg), 5u);

  // A netmail to 2:221/2 (leaving an area puts the bar on the next one).
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/1  #1")) << tmux.Screen();
  tmux.Keys("E");
  ASSERT_TRUE(tmux.WaitFor("New message in NETMAIL")) << tmux.Screen();
  tmux.Type("Kaisa Nieminen");
  tmux.Keys("Enter");
  tmux.Type("Point test");
  tmux.Keys("Enter");
  tmux.Type("2:221/2");
  tmux.Keys("Enter");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("Does netmail reach you?");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(SaveFromEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "New message in NETMAIL"); })) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return AreaRow(tmux.Screen(), "NETMAIL") == "2 NETMAIL 2 \u00B7 1"; }))
      << tmux.Screen();
  const std::string netmail = testsupport::ReadBytes(jam + "netmail.jhr");
  EXPECT_TRUE(Has(netmail, "Kaisa Nieminen")) << netmail;
  EXPECT_TRUE(Has(netmail, "2:221/2.0")) << netmail;        // the destination address
  EXPECT_TRUE(Has(netmail, "Point test")) << netmail;
  EXPECT_FALSE(Has(testsupport::ReadBytes(jam + "netmail.jdt"), "--- Corvalind")) << "no tear line in netmail";

  // Closing lets the bases go without a reply packet; opened again, everything is there.
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  tmux.Keys("Escape");  // a local base closes at once
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), ShownText(18)); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  EXPECT_TRUE(std::filesystem::is_empty(home.file("upload")));
  EXPECT_TRUE(std::filesystem::is_empty(home.file("reply")));
  ASSERT_NO_FATAL_FAILURE(OpenTheSet(tmux));
  screen = tmux.Screen();
  EXPECT_EQ(AreaRow(screen, "CORVALIND"), "1 CORVALIND 5 \u00B7 1") << screen;
  EXPECT_EQ(AreaRow(screen, "NETMAIL"), "2 NETMAIL 2 \u00B7 1") << screen;
  // The reader starts after the last-read message, and the reply is there to read.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("5/5  #6")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "To    :Kaisa Nieminen")) << screen;
  EXPECT_TRUE(Has(screen, "Thanks Kaisa, the reply goes straight into the base.")) << screen;
  EXPECT_TRUE(Has(screen, " * Origin: Corvalind Point, the demo (2:221/1.5)")) << screen;

  // A base that another program holds locked is not written: the user is told, the text is kept.
  const std::string localJhr = jam + "local.jhr";
  const std::string localBefore = testsupport::ReadBytes(localJhr) + testsupport::ReadBytes(jam + "local.jdx") +
                                  testsupport::ReadBytes(jam + "local.jdt");
  const int fd = open(localJhr.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("3 LOCAL")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Shopping list")) << tmux.Screen();
  tmux.Keys("E");
  ASSERT_TRUE(tmux.WaitFor("New message in LOCAL")) << tmux.Screen();
  tmux.Keys("Enter");
  tmux.Type("Locked out");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("Words worth keeping.");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(SaveFromEditor(tmux));
  ASSERT_TRUE(tmux.WaitFor("locked by another program", 15000)) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Its text is kept in")) << tmux.Screen();
  tmux.Keys("Enter");
  close(fd);
  EXPECT_TRUE(Has(testsupport::ReadBytes(home.file("data/unsent.000")), "Words worth keeping.")) << tmux.Screen();
  EXPECT_EQ(testsupport::ReadBytes(localJhr) + testsupport::ReadBytes(jam + "local.jdx") +
                testsupport::ReadBytes(jam + "local.jdt"),
            localBefore);
}
