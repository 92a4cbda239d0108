// The real program in a real terminal, stopped where it should not stop: killed with a reply written, or
// left with a reply packet that could not be packed. The next start offers the packet again from the work
// directory, and the reply goes out. A second copy on the same installation is refused, and a packet name
// longer than DOS allowed keeps its statistics.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "packets/packetinfo.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/packet_home.h"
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

// Board MYBBS with one conference and a message to the user.
builders::QwkPacket BoardPacket() {
  builders::QwkPacket p;
  p.bbsId = "MYBBS";
  p.systemName = "Harbour Light BBS";
  p.sysopLine = "Kaisa Nieminen, Sysop";
  p.conferences = {{0, "Main Board"}};
  builders::QwkMessage welcome;
  welcome.number = 2201;
  welcome.from = "KAISA NIEMINEN";
  welcome.to = "DEMO USER";
  welcome.subject = "Welcome to Harbour Light";
  welcome.text = "Hello Demo User,\n\nwelcome aboard!\n";
  builders::QwkMessage hours = welcome;
  hours.number = 2202;
  hours.to = "ALL";
  hours.subject = "New opening hours";
  hours.text = "Open around the clock.\n";
  p.messages = {welcome, hours};
  return p;
}

// The installation, and the board's QWK packet in the download directory.
void Install(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  ASSERT_TRUE(builders::ZipQwkPacket(BoardPacket(), home.file("scratch") + "/", home.file("download/MYBBS.QWK")));
}

// Changes the installation's settings.
void ChangeSettings(const TempDir& home, const std::function<void(config::ConfigRecord&)>& change) {
  config::ConfigRecord record;
  {
    std::ifstream in(home.file("CorDOS.CFG"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
  }
  change(record);
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
}
void SetZipPackCommand(const TempDir& home, const std::string& command) {
  ChangeSettings(home, [&](config::ConfigRecord& r) { platform::SetFieldText(r.zipPackCommand, command); });
}

// From the packet menu: a reply to the welcome written with the internal editor and stored; back in the
// packet menu.
void ReplyToTheWelcome(TmuxSession& tmux, const std::string& line) {
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/2  #2201")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::WriteReply(tmux, "Main Board", line));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(Text(45) + " 1 ")) << tmux.Screen();
}

// Entering the packet list asks the reopen question; its yes leads straight into the packet menu.
void ReopenWithYes(TmuxSession& tmux) {
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(Text(35))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), Text(36))) << tmux.Screen();
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), Text(9))) << tmux.Screen();  // no packet list on the way
}

std::string ReplyFileOf(const std::string& replyPacket) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(replyPacket) + " MYBBS.MSG");
}

}  // namespace

TEST(WholeProgram, KilledWithAReplyWrittenTheNextStartReopensThePacketAndPacksTheReply) {
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home));
  const std::string line = "Written before the crash.";
  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    QWK"));
    ASSERT_NO_FATAL_FAILURE(ReplyToTheWelcome(tmux, line));
    const int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(tmux.WaitForExit(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(home.file("work/~RESTART.COR")));
  // Whatever opening would do to the work directory shows on a file of our own there.
  testsupport::WriteBytes(home.file("work/LEFT.TXT"), "left here");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(ReopenWithYes(tmux));
  EXPECT_TRUE(Has(tmux.Screen(), Text(45) + " 1 ")) << tmux.Screen();
  EXPECT_TRUE(fs::exists(home.file("work/LEFT.TXT")));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.QWK"));

  const std::string replyPacket = home.file("upload/MYBBS.rep");
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  EXPECT_TRUE(Has(ReplyFileOf(replyPacket), line));
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  EXPECT_FALSE(fs::exists(home.file("work/~RESTART.COR")));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

TEST(WholeProgram, AfterAFailedPackingTheNextStartReopensThePacketAndPacksTheReply) {
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home));
  SetZipPackCommand(home, "false");
  const std::string line = "Kept through a failed packing.";
  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    QWK"));
    ASSERT_NO_FATAL_FAILURE(ReplyToTheWelcome(tmux, line));
    ASSERT_NO_FATAL_FAILURE(testsupport::AcceptTheCloseWindow(tmux, "MYBBS.QWK"));
    ASSERT_TRUE(tmux.WaitFor("Packet not found!")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
    // The same run offers the packet again at once.
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(Text(35))) << tmux.Screen();
    tmux.Keys("n");
    ASSERT_TRUE(tmux.WaitFor(Text(9))) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
  }
  EXPECT_FALSE(fs::exists(home.file("upload/MYBBS.rep")));

  SetZipPackCommand(home, "zip -u -j -9");
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(ReopenWithYes(tmux));
  EXPECT_TRUE(Has(tmux.Screen(), Text(45) + " 1 ")) << tmux.Screen();
  // Numbered at the first closing: the packet is found under its new name.
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.001"));
  const std::string replyPacket = home.file("upload/MYBBS.rep");
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  EXPECT_TRUE(Has(ReplyFileOf(replyPacket), line));
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

TEST(WholeProgram, ASecondCopyOnTheSameInstallationIsRefused) {
  TempDir home;
  ASSERT_NO_FATAL_FAILURE(Install(home));
  TmuxSession first(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(first.WaitFor(Text(0))) << first.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(first, "MYBBS    QWK"));
  const std::string restart = testsupport::ReadBytes(home.file("work/~RESTART.COR"));

  {
    TmuxSession second(home.dir(), {testsupport::Cor386Path()});
    ASSERT_TRUE(second.WaitFor("already running")) << second.Screen();
    EXPECT_TRUE(Has(second.Screen(), Text(32))) << second.Screen();
    second.Keys("Enter");
    EXPECT_EQ(second.WaitForExit(), 1);
  }
  // The first copy's packet is as it was.
  EXPECT_EQ(testsupport::ReadBytes(home.file("work/~RESTART.COR")), restart);
  EXPECT_TRUE(fs::exists(home.file("work/CONTROL.DAT")));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(first, "MYBBS.QWK"));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(first));

  // Once the first copy has ended, the next one starts.
  TmuxSession third(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(third.WaitFor(Text(0))) << third.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(third));
}

TEST(WholeProgram, ATwentyCharacterPacketNameKeepsItsStatisticsOverTwoClosings) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  // Not numbered at closing: the name stays as long as it is.
  ChangeSettings(home, [](config::ConfigRecord& r) { r.packetFlags = uint16_t(r.packetFlags & ~config::kAutoRenamePacket); });
  const std::string name = "LIGHTHOUSE-POINT.SU1";
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/" + name)));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  for (int closing = 1; closing <= 2; ++closing) {
    SCOPED_TRACE(closing);
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, name));
    ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, name));
    std::vector<packets::PacketInfo> records = testsupport::PacketsInfRecords(home.file("data/packets.inf"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(platform::FieldText(records[0].fileName), name);
    EXPECT_EQ(uint16_t(records[0].totalMessages), 5u);
    EXPECT_EQ(records[0].packetType, 1);
    // The list shows the whole name with the statistics of its record.
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Bwave")) << tmux.Screen();
    const std::string screen = tmux.Screen();
    EXPECT_TRUE(Has(screen, name)) << screen;
    EXPECT_TRUE(Has(screen, "    5     2   0%  Bwave No ")) << screen;
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor(Text(0))) << tmux.Screen();
  }
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
