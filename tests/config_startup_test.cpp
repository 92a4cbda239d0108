#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "config/configrecord.h"
#include "config/startup.h"
#include "ui/screen.h"
#include "support/fixture.h"
#include "support/help.h"

using testsupport::ScopedCwd;
using testsupport::TempDir;
namespace fs = std::filesystem;

class StartupTest : public testsupport::ScreenTest {
 protected:
  TempDir home;
  // Either file can be left out to provoke its error. copy_file throws when the target exists, so
  // a test can install each file only once.
  void Install(bool language = true, bool colours = true) {
    if (language) fs::copy_file(testsupport::SourcePath("data/language.eng"), home.file("language.dat"));
    if (colours) fs::copy_file(testsupport::SourcePath("data/colors.cfg"), home.file("colors.cfg"));
  }
  // The program finds its files relative to the current directory, which is changed for this call
  // only.
  config::RunResult Run(std::vector<std::string> args = {}) {
    ScopedCwd cwd(home.path());
    return config::RunCorvalind(args);
  }
};

TEST_F(StartupTest, FreshInstallationAsksForDirectoriesCreatesSettingsAndQuits) {
  Install();
  console().RecordScreens(true);
  Keys("YYYYYYY");  // the seven directories
  Keys(" ");        // the "created new" message
  Key(27);          // main menu: Esc asks whether to quit
  Keys("\r");       // the bar starts on "quit"
  config::RunResult result = Run();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.thanks);
  EXPECT_EQ(fs::file_size(home.file("CorDOS.CFG")), 11362u);
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    EXPECT_TRUE(fs::is_directory(home.file(dir))) << dir;

  const auto& screens = console().Screens();
  // Ten keys are queued and each answers one screen: 0 to 6 ask for the directories, 7 is the
  // message, 8 the main menu and 9 the quit question.
  ASSERT_GE(screens.size(), 10u);
  EXPECT_NE(screens[0].find(" Corvalind/386 v1.00b "), std::string::npos);
  EXPECT_NE(screens[0].find("Path not found"), std::string::npos);
  EXPECT_NE(screens[0].find("Create it? (Y/n)"), std::string::npos);
  EXPECT_NE(screens[0].find(home.dir() + "data"), std::string::npos);
  EXPECT_NE(screens[7].find("Configuration file not found, created new with default settings"), std::string::npos);
  EXPECT_NE(screens[8].find(config::GetLanguageText(0)), std::string::npos) << "main menu";
  EXPECT_NE(screens[9].find(config::GetLanguageText(5)), std::string::npos) << "quit question";
}

TEST_F(StartupTest, StayingInTheMenuAndQuittingByHotkey) {
  Install();
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directory(home.file(dir));
  Keys(" ");
  Key(27);
  Ext(80);     // quit question: bar to "stay"
  Keys("\r");  // back to the menu, the bar on "quit"
  Ext(72);     // to "setup": its menu bar, left with Esc, back to the menu
  Keys("\r");
  Key(27);
  Ext(80);  // "quit"
  Ext(80);  // wraps to the first entry
  Ext(72);  // and back to "quit"
  Keys("\r");
  const char* text6 = config::GetLanguageText(6);
  const char* hot = std::strchr(text6, '~');
  ASSERT_NE(hot, nullptr);
  Key(uint8_t(hot[1]));
  EXPECT_TRUE(Run().thanks);
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(StartupTest, MainMenuKeysAndItsEntries) {
  Install();
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directory(home.file(dir));
  console().RecordScreens(true);
  Keys(" ");  // the "created new" message
  Ext(ui::scan::F1);
  Key(27);  // the help goes
  for (int text : {2, 3}) {
    const char* hot = std::strchr(config::GetLanguageText(text), '~');
    ASSERT_NE(hot, nullptr);
    Key(uint8_t(hot[1]));
    Key(text == 3 ? 27 : ' ');  // the setup program is left; reply building finds no board
  }
  Key(27);
  Keys("\r");
  EXPECT_TRUE(Run().thanks);
  EXPECT_EQ(console().PendingInput(), 0u);
  for (int text = 1; text <= 4; ++text) {
    const std::string t = config::GetLanguageText(text);
    const std::string hot(1, char(std::toupper(uint8_t(t[t.find('~') + 1]))));
    EXPECT_TRUE(testsupport::HelpShows(console(), "Main menu", hot, ui::HotTextPlain(t))) << text;
  }
  EXPECT_TRUE(testsupport::HelpShows(console(), "Main menu", "Esc", "Quit"));
  EXPECT_TRUE(testsupport::HelpShows(console(), "Main menu", "Shift-F10", "Program information"));
  EXPECT_TRUE(console().SawText("No mail packets found"));
  EXPECT_TRUE(console().SawText("Preferences  Global  Archivers  External  Directories  Quit"));
}

TEST_F(StartupTest, MissingOrDamagedFilesEndWithCodeOne) {
  {
    // Both files are missing here, yet the colours are the ones reported: they are checked before
    // the language file.
    console().RecordScreens(true);
    Keys(" ");
    config::RunResult r = Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.thanks);
    EXPECT_TRUE(console().SawText("Color configuration file 'colors.cfg' not found!"));
  }
  Install(false, true);
  Keys(" ");
  EXPECT_EQ(Run().exitCode, 1);
  EXPECT_TRUE(console().SawText("Language file 'language.dat' not found!"));
  EXPECT_TRUE(console().SawText(" Error! "));
  EXPECT_FALSE(fs::exists(home.file("CorDOS.CFG"))) << "stopped before the settings are read";

  // The file exists but has only two lines, which is a different error from a missing file.
  std::ofstream(home.file("language.dat")) << "only\none\n";
  Keys(" ");
  EXPECT_EQ(Run().exitCode, 1);
  EXPECT_TRUE(console().SawText("Corrupted language file (lines missing)!"));
}

TEST_F(StartupTest, BadCommandLineShowsHelpAndEndsWithZero) {
  Install();
  for (std::vector<std::string> args : {std::vector<std::string>{"/x"}, {std::string(256, 'A')}}) {
    console().RecordScreens(true);
    Keys(" ");
    config::RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.thanks);
    EXPECT_TRUE(console().SawText("cor386 [/v] [/c<fname>] [/m] [packet]"));
    EXPECT_TRUE(console().SawText("Corvalind/386 v1.00b - Command line help"));
    EXPECT_TRUE(console().SawText("/m : Accepted for older command lines; it changes nothing."));
    EXPECT_FALSE(console().SawText(".exe"));
    EXPECT_FALSE(console().SawText("MDA"));
  }
  EXPECT_FALSE(fs::exists(home.file("CorDOS.CFG")));
}

TEST_F(StartupTest, MissingCommandLinePacketIsReported) {
  Install();
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directory(home.file(dir));
  console().RecordScreens(true);
  // One blank for the "created new" message and one for the report of the missing packet.
  Keys("  ");
  config::RunResult r = Run({"NOPE.QWK"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(214)));
  EXPECT_TRUE(console().SawText(" NOPE.QWK "));
}

// The video mode's size is asked for only when the terminal is smaller; nothing waits for an answer, and
// the size the terminal has is used (and given back at exit only when it was asked to change).
TEST_F(StartupTest, TerminalIsAskedForTheModeSizeOnlyWhenSmaller) {
  Install();
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directory(home.file(dir));
  struct Case {
    int columns, rows, mode;
    bool ignores;
    int requests, shownColumns, shownRows;
  };
  const Case cases[] = {
      {100, 30, 1, false, 0, 100, 30},  // larger than 80 x 25: used as it is
      {80, 25, 1, false, 0, 80, 25},    // just the size
      {100, 30, 4, false, 2, 132, 43},  // smaller than 132 x 43: asked, follows, given back at exit
      {100, 30, 4, true, 1, 100, 30},   // asked, ignores it: its own size, nothing to give back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " mode " << c.mode);
    config::ConfigRecord record;
    config::SetConfigDefaults(record, home.dir());
    record.videoModeNumber = uint8_t(c.mode);
    std::ofstream(home.file("CorDOS.CFG"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
    SetUp();
    console().Resize(c.columns, c.rows);
    console().IgnoreSizeRequests(c.ignores);
    Key(27);
    Keys("\r");
    EXPECT_TRUE(Run().thanks);
    EXPECT_EQ(console().SizeRequests(), c.requests);
    EXPECT_EQ(ui::Screen().columns, c.shownColumns);
    EXPECT_EQ(ui::Screen().rows, c.shownRows);
  }
}
