// The real program in a real terminal: a Blue Wave packet opened from the packet list (real unzip), its
// packet menu, and closing it with the read marks stored back into the archive (real zip).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/configrecord.h"
#include "config/language.h"
#include "packets/packetinfo.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::PrepareInstallation;
using testsupport::TmuxSession;
using testsupport::ShownText;

TEST(WholeProgram, BlueWavePacketOpensFromTheListAndClosesWithItsReadMarks) {
  TempDir home;
  PrepareInstallation(home);
  builders::BwPacket bw = testsupport::SampleBwPacket();
  const std::string packet = home.file("download/MYBBS.SU1");
  ASSERT_TRUE(builders::ZipBlueWavePacket(bw, home.file("scratch") + "/", packet));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));
  std::string menu = tmux.Screen();
  EXPECT_NE(menu.find(std::string(config::GetLanguageText(40)) + " Blue Wave"), std::string::npos) << menu;
  EXPECT_NE(menu.find(std::string(config::GetLanguageText(43)) + " 5 "), std::string::npos) << menu;
  EXPECT_NE(menu.find(std::string(config::GetLanguageText(44)) + " 2 "), std::string::npos) << menu;
  EXPECT_NE(menu.find(std::string(config::GetLanguageText(46)) + " Demo User"), std::string::npos) << menu;
  EXPECT_NE(menu.find("BBS   : Lighthouse Point BBS"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Sysop : Marta Lindqvist"), std::string::npos) << menu;
  for (int text = 12; text <= 18; ++text) EXPECT_NE(menu.find(ShownText(text)), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(home.file("work/~RESTART.COR")));

  // Escape leads to the close window; the settings start with "save read marks" and numbering on.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(48)) + "MYBBS.SU1")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("[\u221A] " + ShownText(49)), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("[\u221A] " + ShownText(51)), std::string::npos) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();

  // Numbered, with the flags file inside, its record in packets.inf, and the work cleared.
  const std::string numbered = home.file("download/MYBBS.001");
  ASSERT_TRUE(fs::exists(numbered));
  EXPECT_FALSE(fs::exists(packet));
  std::string listing = testsupport::Capture("unzip -l " + testsupport::ShellQuote(numbered));
  EXPECT_NE(listing.find("MYBBS.xti"), std::string::npos) << listing;
  packets::PacketsInf inf;
  ASSERT_TRUE(inf.Open(home.file("data/packets.inf")));
  ASSERT_EQ(inf.Count(), 1u);
  packets::PacketInfo record{};
  ASSERT_TRUE(inf.Read(1, record));
  EXPECT_EQ(platform::FieldText(record.fileName), "MYBBS.001");
  EXPECT_EQ(record.packetType, 1);  // Blue Wave
  EXPECT_FALSE(fs::exists(home.file("work/~RESTART.COR")));
  EXPECT_TRUE(fs::is_empty(home.file("work")));

  // The list now shows what the packet held.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Bwave")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("MYBBS    001"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
