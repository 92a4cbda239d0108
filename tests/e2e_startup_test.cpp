// The real program in a real terminal: first start in a fresh folder, and the failure exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fixture.h"
#include "support/tmux.h"
#include "support/walks.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;

namespace {
void InstallDataFiles(const TempDir& home) {
  testsupport::LoadShippedTexts();
  fs::copy_file(testsupport::SourcePath("data/language.eng"), home.file("language.dat"));
  fs::copy_file(testsupport::SourcePath("data/colors.cfg"), home.file("colors.cfg"));
}
}  // namespace

TEST(WholeProgram, FirstStartCreatesDirectoriesAndSettingsThenQuits) {
  TempDir home;
  InstallDataFiles(home);
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(" Corvalind/386 v1.00b ")) << tmux.Screen();
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"}) {
    ASSERT_TRUE(tmux.WaitFor(home.dir() + dir)) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("Create it? (Y/n)"), std::string::npos);
    tmux.Type("y");
  }
  ASSERT_TRUE(tmux.WaitFor("Configuration file not found, created new with default settings")) << tmux.Screen();
  // The screen shows the clock as hh:mm:ss on the title row.
  std::string first = tmux.Screen().substr(0, tmux.Screen().find('\n'));
  EXPECT_NE(first.find(':'), std::string::npos) << first;
  EXPECT_EQ(fs::file_size(home.file("CorDOS.CFG")), 11362u);
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
  EXPECT_TRUE(tmux.WaitFor("Thanks for using Corvalind/386!")) << tmux.Screen();
}

TEST(WholeProgram, MissingLanguageFileEndsWithCodeOneAndAUsableTerminal) {
  TempDir home;
  fs::copy_file(testsupport::SourcePath("data/colors.cfg"), home.file("colors.cfg"));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor("Language file 'language.dat' not found!")) << tmux.Screen();
  tmux.Keys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 1);
}

TEST(WholeProgram, HelpScreenForABadOption) {
  TempDir home;
  InstallDataFiles(home);
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path(), "/x"});
  ASSERT_TRUE(tmux.WaitFor("cor386 [/v] [/c<fname>] [/m] [packet]")) << tmux.Screen();
  // Nothing of another system: no ".exe", no display adapters.
  EXPECT_EQ(tmux.Screen().find(".exe"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("MDA"), std::string::npos) << tmux.Screen();
  tmux.Keys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_FALSE(fs::exists(home.file("CorDOS.CFG")));
}

TEST(WholeProgram, SmallTerminalIsRefused) {
  TempDir home;
  InstallDataFiles(home);
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()}, 70, 20);
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_NE(tmux.Screen().find("at least 80 x 25"), std::string::npos) << tmux.Screen();
}
