// The real program in a real terminal on the demo's Hippo packet: opened from the packet list, its areas
// and messages read, a reply and a netmail written, an area joined and one resigned, the board's reply
// file built at closing (real zip), and taken in again when the packet is opened once more; then the
// board's next packets, which come without the area list: one that matches the saved list, one that
// does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/hippo_builder.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

// An installation whose user reads straight away, signs replies without a tagline, and finds the zip
// packets Hippo boards send in the packet list.
void InstallForHippo(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  config::ConfigRecord record;
  std::ifstream(home.file("CorDOS.CFG"), std::ios::binary).read(reinterpret_cast<char*>(&record), sizeof record);
  platform::SetFieldText(record.packetFilePatterns, platform::FieldText(record.packetFilePatterns) + " *.ZIP");
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string Unzipped(const std::string& archive, const std::string& name) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(archive) + " " + name);
}

// Writes a reply in the message shown: the header screen (with the netmail address when one is given),
// one line above the quote, saved from the after-edit menu.
void WriteReplyAboveTheQuote(TmuxSession& tmux, const std::string& area, const std::string& address,
                             const std::string& line) {
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, area));
  if (!address.empty()) {
    ASSERT_TRUE(tmux.WaitFor("Addr: ")) << tmux.Screen();
    tmux.Keys("Enter");
    tmux.Keys("Enter");
    tmux.Type(address);
    ASSERT_TRUE(tmux.WaitFor("Addr: " + address)) << tmux.Screen();
  }
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type(line);
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Reply in " + area); })) << tmux.Screen();
}

const char kReplyHead[] =
    "Command: Post\r\nArea: Sunrise General\r\nReply: 1201\r\nSubject: Welcome to Sunrise\r\nTo: Aino Lehtonen\r\n"
    "Lines: ";
const char kNetmailHead[] =
    "Command: Post\r\nArea: Netmail\r\nDestination: 2:222/44.0\r\nStatus: Private\r\nReply: 77\r\n"
    "Subject: Your file request\r\nTo: Henrik Sand\r\nLines: ";
const char kAreaChanges[] =
    "Command: Resign\r\nArea: Programming\r\nLines: 0\r\nCommand: Join\r\nArea: Local Chat\r\nLines: 0\r\n";

}  // namespace

TEST(WholeProgram, HippoPacketIsReadAndItsRepliesAndAreaChangesGoToTheBoardAndComeBack) {
  TempDir home;
  InstallForHippo(home);
  ASSERT_TRUE(builders::MakeHippoDemoPacket(home.file("download") + "/"));
  const std::string replyPacket = home.file("upload/SUNRISE.hra");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "SUNRISE  ZIP"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(40)) + " Hippo ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(43)) + " 7 ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(44)) + " 3 ")) << screen;
  EXPECT_TRUE(Has(screen, "BBS   : Sunrise BBS")) << screen;
  EXPECT_TRUE(Has(screen, "Sysop : Aino Lehtonen")) << screen;

  // The board's areas with messages, numbered as its list numbers them.
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "4 Programming"));
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     1 Sunrise General                                    3     1       3")) << screen;
  EXPECT_TRUE(Has(screen, "     2 Netmail                                            1     1       1")) << screen;
  EXPECT_TRUE(Has(screen, "     3 Offline Readers                                    2     1       2")) << screen;
  EXPECT_FALSE(Has(screen, "Local Chat")) << screen;

  // The private netmail: from, to, subject, the board's date, the text; answered to an address.
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/1  #77")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Henrik Sand")) << screen;
  EXPECT_TRUE(Has(screen, "To    :Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :Your file request")) << screen;
  EXPECT_TRUE(Has(screen, "Pvt")) << screen;
  EXPECT_TRUE(Has(screen, "03-09-24 22:05")) << screen;
  EXPECT_TRUE(Has(screen, "the files you asked for are on hold for your system.")) << screen;
  ASSERT_NO_FATAL_FAILURE(WriteReplyAboveTheQuote(tmux, "Netmail", "2:222/44", "Thanks, got them."));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));

  // A reply in Sunrise General.
  tmux.Keys("Home");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #1201")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "welcome to Sunrise BBS!")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(WriteReplyAboveTheQuote(tmux, "Sunrise General", "", "Thank you, Aino."));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(45)) + " 2 ")) << tmux.Screen();

  // The area-change screen: every area of the list with its kind; Programming resigned, Local Chat joined.
  tmux.Keys("o");
  ASSERT_TRUE(tmux.WaitFor("     5 Local Local Chat")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "    2 Net   Netmail")) << screen;
  EXPECT_TRUE(Has(screen, "    3 Echo  Offline Readers")) << screen;
  tmux.Keys("Down");
  tmux.Keys("Down");
  tmux.Keys("Down");
  tmux.Keys("DC");
  tmux.Keys("Down");
  tmux.Keys("IC");
  ASSERT_TRUE(tmux.WaitFor("+    5 Local Local Chat")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "-    4 Echo  Programming")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();

  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "SUNRISE.ZIP"));

  // The reply packet holds the board's reply file alone: the replies in the order written, then the
  // area changes, every line ended CR LF.
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  const std::string listing = testsupport::Capture("unzip -Z1 " + testsupport::ShellQuote(replyPacket));
  EXPECT_EQ(listing, "SUNRISE.hr\n");
  const std::string hr = Unzipped(replyPacket, "SUNRISE.hr");
  const size_t second = hr.find("Command: Post", 1);
  ASSERT_NE(second, std::string::npos) << hr;
  EXPECT_EQ(hr.rfind(kNetmailHead, 0), 0u) << hr;
  EXPECT_TRUE(Has(hr, "Lines: 8\r\nThanks, got them.\r\n HS> Hello,\r\n\r\n")) << hr;
  EXPECT_EQ(hr.substr(second, sizeof kReplyHead - 1), kReplyHead) << hr;
  EXPECT_TRUE(Has(hr.substr(second), "\r\nThank you, Aino.\r\n AL> Hello Demo User,\r\n")) << hr;
  ASSERT_GE(hr.size(), sizeof kAreaChanges - 1);
  EXPECT_EQ(hr.substr(hr.size() - (sizeof kAreaChanges - 1)), kAreaChanges) << hr;
  for (size_t at = hr.find('\n'); at != std::string::npos; at = hr.find('\n', at + 1))
    ASSERT_EQ(hr[at - 1], '\r') << "line end at " << at;
  EXPECT_EQ(hr.back(), '\n');
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  EXPECT_TRUE(fs::is_empty(home.file("work")));

  // Opened again: the reply packet is taken in with its replies and area changes, and closing writes the
  // same reply file.
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "SUNRISE  "));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), std::string(config::GetLanguageText(45)) + " 2 ")) << tmux.Screen();
  tmux.Keys("o");
  ASSERT_TRUE(tmux.WaitFor("+    5 Local Local Chat")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "-    4 Echo  Programming")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));
  EXPECT_EQ(Unzipped(replyPacket, "SUNRISE.hr"), hr);

  // The board's next packet comes without its area list: the saved one numbers its areas.
  builders::HippoPacket next = builders::HippoDemoPacket();
  next.info.reset();
  next.bulletins.clear();
  next.messages.erase(next.messages.begin(), next.messages.begin() + 4);
  fs::remove(replyPacket);
  for (const auto& entry : fs::directory_iterator(home.file("download"))) fs::remove(entry.path());
  ASSERT_TRUE(builders::ZipHippoPacket(next, home.file("scratch") + "/", home.file("download/SUNRISE.ZIP")));
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "SUNRISE  ZIP"));
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "4 Programming"));
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     3 Offline Readers                                    2     1       2")) << screen;
  EXPECT_FALSE(Has(screen, "Sunrise General")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  // A packet whose area names the saved list no longer holds: the window says so, and the packet opens
  // with areas made up from the names.
  for (const auto& entry : fs::directory_iterator(home.file("download"))) fs::remove(entry.path());
  next.messages[0].area = "Renamed Readers";
  ASSERT_TRUE(builders::ZipHippoPacket(next, home.file("scratch") + "/", home.file("download/SUNRISE.ZIP")));
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "SUNRISE  ZIP"));
  ASSERT_TRUE(tmux.WaitFor("Area not found from list")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Area: Renamed Readers")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "3 Programming"));
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     1 Renamed Readers")) << screen;
  EXPECT_TRUE(Has(screen, "     2 Offline Readers")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
