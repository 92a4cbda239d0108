// The real program in a real terminal, building replies without the mail: for a Blue Wave and a QWK board
// whose packet was opened once, main menu entry 2 chooses the board, a new message is written and
// finishing packs it into the reply packet. Killed while building, the next start goes straight on with
// the same board; a second copy meanwhile is refused and changes nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/qwk_fixture.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"
#include "tools/builders/qwk_builder.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

std::string Text(int text) { return config::GetLanguageText(text); }
// The hot letter of a menu text.
std::string Hot(int text) {
  const std::string t = Text(text);
  return std::string(1, t[t.find('~') + 1]);
}

struct Board {
  const char* format;
  const char* packetName;  // in the download directory
  const char* listed;      // in the packet list
  const char* base;        // in the list of boards with host information
  const char* replyPacket;
  const char* replyFile;   // in the reply packet, holding the text
};
const Board kBlueWave{"Blue Wave", "MYBBS.SU1", "MYBBS    SU1", "MYBBS", "MYBBS.new", "00001.MSG"};
const Board kQwk{"QWK", "MYQWK.QWK", "MYQWK    QWK", "MYQWK", "MYQWK.rep", "MYQWK.MSG"};

void Install(const TempDir& home, const Board& board) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  const std::string scratch = home.file("scratch") + "/";
  const std::string archive = home.file(std::string("download/") + board.packetName);
  if (std::string(board.format) == "QWK")
    ASSERT_TRUE(builders::ZipQwkPacket(testsupport::SampleQwkPacket(), scratch, archive));
  else
    ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), scratch, archive));
}

void SetZipPackCommand(const TempDir& home, const std::string& command) {
  config::ConfigRecord record;
  {
    std::ifstream in(home.file("CorDOS.CFG"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
  }
  platform::SetFieldText(record.zipPackCommand, command);
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
}

void Kill(TmuxSession& tmux) {
  const int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_EQ(tmux.WaitForExit(), 128 + SIGKILL);
}

// The packet opened from the list and closed at once, back to the main menu: its host information stays
// in the data directory. Then the mail is gone.
void OpenOnceAndDelete(TmuxSession& tmux, const TempDir& home, const Board& board) {
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, board.listed));
  ASSERT_NO_FATAL_FAILURE(testsupport::AcceptTheCloseWindow(tmux, board.packetName));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), Text(48) + board.packetName); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  fs::remove(home.file(std::string("download/") + board.packetName));
}

// Main menu entry 2, the board chosen: the reply-building menu.
void StartBuilding(TmuxSession& tmux, const Board& board) {
  tmux.Keys(Hot(2));
  ASSERT_TRUE(tmux.WaitFor(Text(292))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(board.base)) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(209))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), board.format)) << tmux.Screen();
}

// From the reply-building menu (or the packet menu): a new message in Main Board with the internal editor;
// back in the menu, which shows the replies counted.
void WriteANewMessage(TmuxSession& tmux, const std::string& line, const std::string& count,
                      const std::string& gap = "  ") {
  tmux.Keys(Hot(206));
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("New message in Main Board")) << tmux.Screen();
  tmux.Keys("Enter");  // to All
  tmux.Type("Without the mail");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(testsupport::TypeInTheEditor(tmux, line));
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), ShownText(160)) && Has(tmux.Screen(), "Main Board"); }))
      << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(Text(45) + gap + count + " ")) << tmux.Screen();
}

// Finishing from the reply-building menu: the reply packet holds the line.
void FinishAndFindIt(TmuxSession& tmux, const TempDir& home, const Board& board, const std::string& line) {
  const std::string replyPacket = home.file(std::string("upload/") + board.replyPacket);
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return fs::exists(replyPacket) && !Has(tmux.Screen(), ShownText(209)); }))
      << tmux.Screen() << testsupport::Capture("ls -la " + home.file("upload"));
  const std::string text =
      testsupport::Capture("unzip -p " + testsupport::ShellQuote(replyPacket) + " " + board.replyFile);
  EXPECT_TRUE(Has(text, line)) << testsupport::Capture("unzip -l " + testsupport::ShellQuote(replyPacket));
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  EXPECT_FALSE(fs::exists(home.file("work/~RESTART.COR")));
}

}  // namespace

TEST(WholeProgram, RepliesAreBuiltWithoutTheMailForABlueWaveAndAQwkBoard) {
  for (const Board& board : {kBlueWave, kQwk}) {
    SCOPED_TRACE(board.format);
    TempDir home;
    ASSERT_NO_FATAL_FAILURE(Install(home, board));
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(OpenOnceAndDelete(tmux, home, board));
    ASSERT_NO_FATAL_FAILURE(StartBuilding(tmux, board));
    const std::string line = std::string("Built for ") + board.format + " without its mail.";
    ASSERT_NO_FATAL_FAILURE(WriteANewMessage(tmux, line, "1"));
    ASSERT_NO_FATAL_FAILURE(FinishAndFindIt(tmux, home, board, line));
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
  }
}

TEST(WholeProgram, KilledWhileBuildingRepliesTheNextStartGoesOnWithTheBoardAndASecondCopyIsRefused) {
  const Board& board = kQwk;
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home, board));
  const std::string line = "Written before the kill.";
  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(OpenOnceAndDelete(tmux, home, board));
    ASSERT_NO_FATAL_FAILURE(StartBuilding(tmux, board));
    ASSERT_NO_FATAL_FAILURE(WriteANewMessage(tmux, line, "1"));
    const std::string restart = testsupport::ReadBytes(home.file("work/~RESTART.COR"));
    {
      TmuxSession second(home.dir(), {testsupport::Cor386Path()});
      ASSERT_TRUE(second.WaitFor("already running")) << second.Screen();
      second.Keys("Enter");
      EXPECT_EQ(second.WaitForExit(), 1);
    }
    EXPECT_EQ(testsupport::ReadBytes(home.file("work/~RESTART.COR")), restart);
    EXPECT_TRUE(fs::exists(home.file("reply/00001.MSG")));
    ASSERT_NO_FATAL_FAILURE(Kill(tmux));
  }
  ASSERT_TRUE(fs::exists(home.file("work/~RESTART.COR")));

  // Straight into the reply-building menu, before the main menu, with the message written.
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(ShownText(209))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), Text(45) + "  1 ")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "QWK")) << tmux.Screen();
  // The outbound mail manager lists it.
  tmux.Keys(Hot(205));
  ASSERT_TRUE(tmux.WaitFor("Without the mail")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Without the mail"); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(ShownText(209))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(WriteANewMessage(tmux, "And one after it.", "2"));
  ASSERT_NO_FATAL_FAILURE(FinishAndFindIt(tmux, home, board, line));
  const std::string replyPacket = home.file(std::string("upload/") + board.replyPacket);
  EXPECT_TRUE(Has(testsupport::Capture("unzip -p " + testsupport::ShellQuote(replyPacket) + " MYQWK.MSG"),
                  "And one after it."));
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

// Killed at the question after the editor, the text waits in the message file; killed while the archiver
// packs the reply packet, the stored message is there at the next start and goes out then.
TEST(WholeProgram, NoTextIsLostWhenReplyBuildingIsKilledAfterTheEditorOrWhilePacking) {
  const Board& board = kQwk;
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home, board));
  const std::string mark = home.file("packing.pid");
  const std::string slowZip = home.file("slowzip");
  std::ofstream(slowZip) << "#!/bin/sh\necho $$ > " << testsupport::ShellQuote(mark) << "\nsleep 30\nexec zip \"$@\"\n";
  fs::permissions(slowZip, fs::perms::owner_all);
  const std::string kept = "Kept in the message file.", stored = "Stored before the packing.";
  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(OpenOnceAndDelete(tmux, home, board));
    ASSERT_NO_FATAL_FAILURE(StartBuilding(tmux, board));
    tmux.Keys(Hot(206));
    ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("New message in Main Board")) << tmux.Screen();
    tmux.Keys("Enter");
    tmux.Type("Never stored");
    tmux.Keys("Enter");
    ASSERT_NO_FATAL_FAILURE(testsupport::TypeInTheEditor(tmux, kept));
    tmux.Keys("C-x");
    ASSERT_TRUE(tmux.WaitFor(ShownText(160))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(Kill(tmux));
  }
  EXPECT_TRUE(Has(testsupport::ReadBytes(home.file("msgtemp.txt")), kept));

  SetZipPackCommand(home, slowZip + " -u -j -9");
  {
    // The next message must not overwrite it: it is kept first.
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor("left when the program stopped is kept in")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(ShownText(209))) << tmux.Screen();
    EXPECT_TRUE(Has(tmux.Screen(), Text(45) + "  0 ")) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(WriteANewMessage(tmux, stored, "1"));
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitUntil([&] { return fs::exists(mark); })) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(Kill(tmux));
    const int archiver = std::atoi(testsupport::ReadBytes(mark).c_str());
    if (archiver > 0) ::kill(archiver, SIGKILL);
  }
  EXPECT_FALSE(fs::exists(home.file("upload/MYQWK.rep")));
  std::string unsent;
  for (const auto& e : fs::directory_iterator(home.file("data")))
    if (e.path().filename().string().starts_with("unsent.")) unsent = testsupport::ReadBytes(e.path().string());
  EXPECT_TRUE(Has(unsent, kept)) << testsupport::Capture("ls -la " + home.file("data"));

  SetZipPackCommand(home, "zip -u -j -9");
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(ShownText(209))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), Text(45) + "  1 ")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(FinishAndFindIt(tmux, home, board, stored));
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

// The packet menu of a Blue Wave packet: killed with a message written, the next start's packet list
// offers the packet again; yes leads into the packet menu at once, with the message, and closing packs it.
TEST(WholeProgram, KilledWithABlueWavePacketOpenTheNextStartReopensItWithTheMessage) {
  const Board& board = kBlueWave;
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home, board));
  const std::string line = "Written in the packet before the kill.";
  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, board.listed));
    ASSERT_NO_FATAL_FAILURE(WriteANewMessage(tmux, line, "1", " "));
    ASSERT_NO_FATAL_FAILURE(Kill(tmux));
  }
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(Text(35))) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), Text(9))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), Text(45) + " 1 ")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::AcceptTheCloseWindow(tmux, board.packetName));
  const std::string replyPacket = home.file(std::string("upload/") + board.replyPacket);
  ASSERT_TRUE(tmux.WaitUntil([&] { return fs::exists(replyPacket); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  EXPECT_TRUE(Has(testsupport::Capture("unzip -p " + testsupport::ShellQuote(replyPacket) + " 00001.MSG"), line));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
