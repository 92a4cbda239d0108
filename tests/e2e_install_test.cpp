// The real installer of the distribution the build makes, in a real terminal: a new installation that the
// reader then starts in, installing again over it, the retry window, a missing or broken archive, and the
// packaged reader setting up ~/corvaln.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;

using testsupport::ReadBytes;

namespace {

std::string Distribution(const std::string& name) { return std::string(COR_BINARY_DIR) + "/distribution/" + name; }

std::string Shipped(const std::string& name) { return ReadBytes(testsupport::SourcePath("data/" + name)); }

// A program run with HOME set to home.
std::vector<std::string> WithHome(const TempDir& home, const std::string& program) {
  return {"env", "HOME=" + home.path().string(), program};
}

// Erases the directory field (the cursor starts at its first column) and types another answer.
void AnswerDirectory(TmuxSession& tmux, const std::string& old, const std::string& typed) {
  tmux.Keys("End");
  for (size_t i = 0; i < old.size(); ++i) tmux.Keys("BSpace");
  tmux.Type(typed);
  tmux.Keys("Enter");
}

}  // namespace

TEST(WholeInstaller, NewDirectoryWithFinnishThenTheReaderStartsThere) {
  TempDir home;
  const std::string dir = home.file("corvaln");
  {
    TmuxSession tmux(home.dir(), WithHome(home, Distribution("cor386-install")));
    ASSERT_TRUE(tmux.WaitFor("Directory where to install Corvalind:")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor(dir)) << tmux.Screen();  // the default, ~/corvaln
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(" * Analyzing directory"), std::string::npos);
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << tmux.Screen();
    tmux.Keys("Down");
    tmux.Keys("Enter");
    EXPECT_EQ(tmux.WaitForExit(), 0);
    EXPECT_TRUE(tmux.WaitFor("Installation successful.")) << tmux.Screen();
  }
  EXPECT_EQ(ReadBytes(dir + "/language.dat"), Shipped("language.fin"));
  EXPECT_EQ(ReadBytes(dir + "/colors.cfg"), Shipped("colors.cfg"));
  for (const char* name : {"README.md", "userguide.txt", "language.eng", "readmsg.kbd"})
    EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;

  // The reader unpacked with it starts in the directory as it is, in Finnish.
  std::string error;
  ASSERT_TRUE(config::LoadLanguage(error, testsupport::SourcePath("data/language.fin"))) << error;
  TmuxSession reader(dir, {dir + "/cor386"});
  ASSERT_TRUE(reader.WaitFor(" Corvalind/386 v1.00b ")) << reader.Screen();
  for (const char* sub : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"}) {
    ASSERT_TRUE(reader.WaitFor(dir + "/" + sub + "/")) << reader.Screen();
    reader.Type("y");
  }
  ASSERT_TRUE(reader.WaitFor("Configuration file not found, created new with default settings")) << reader.Screen();
  reader.Keys("Space");
  // A menu entry of the Finnish file that is plain ASCII on the screen.
  ASSERT_TRUE(reader.WaitFor(ui::HotTextPlain(config::GetLanguageText(1)))) << reader.Screen();
  reader.Keys("Escape");
  ASSERT_TRUE(reader.WaitFor(ui::HotTextPlain(config::GetLanguageText(5)))) << reader.Screen();
  reader.Keys("Enter");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST(WholeInstaller, AgainOverAnInstallationKeepsCurrentFilesAndBacksUpOutdatedOnes) {
  TempDir home;
  const std::string dir = home.file("corvaln");
  fs::create_directories(dir);
  const std::string myColours = "; my colours\r\n" + Shipped("colors.cfg");
  std::ofstream(dir + "/colors.cfg", std::ios::binary) << myColours;
  fs::copy_file(testsupport::SourcePath("data/language.fin"), dir + "/language.dat");
  {
    TmuxSession tmux(home.dir(), WithHome(home, Distribution("cor386-install")));
    ASSERT_TRUE(tmux.WaitFor(dir)) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(" * colors.cfg file ok."), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(" * language.dat file ok."), std::string::npos) << tmux.Screen();
    tmux.Keys("Space");
    EXPECT_EQ(tmux.WaitForExit(), 0);
    EXPECT_TRUE(tmux.WaitFor("Installation successful.")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("Language file to use?"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(dir + "/colors.cfg"), myColours);
  EXPECT_EQ(ReadBytes(dir + "/language.dat"), Shipped("language.fin"));

  // An outdated language file is kept as language.bak, and the question comes.
  std::ofstream(dir + "/language.dat", std::ios::binary) << "; old\r\nonly one text\r\n";
  {
    TmuxSession tmux(home.dir(), WithHome(home, Distribution("cor386-install")));
    ASSERT_TRUE(tmux.WaitFor(dir)) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" * language.dat file out of date, renaming to language.bak")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << tmux.Screen();
    tmux.Keys("Enter");
    EXPECT_EQ(tmux.WaitForExit(), 0);
  }
  EXPECT_EQ(ReadBytes(dir + "/language.bak"), "; old\r\nonly one text\r\n");
  EXPECT_EQ(ReadBytes(dir + "/language.dat"), Shipped("language.eng"));
}

TEST(WholeInstaller, DirectoryThatCannotBeCreatedShowsTheRetryWindow) {
  TempDir home;
  std::ofstream(home.file("afile")) << "x";
  fs::create_directories(home.file("locked"));
  fs::permissions(home.file("locked"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(home.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const std::string good = home.file("good");
  static const struct {
    const char* name;
    const char* blocked;  // under home
    bool asNobody;        // the user who may not write there (the tests run as root)
  } kCases[] = {{"under a file", "afile/corvaln", false}, {"without permission", "locked/corvaln", true}};
  // A copy of the distribution that the other user may run wherever the build lies.
  fs::create_directories(home.file("dist"));
  for (const char* name : {"cor386-install", "corvaln.zip"})
    fs::copy_file(Distribution(name), home.file("dist/") + name);
  for (const auto& c : kCases) {
    if (c.asNobody && (::geteuid() != 0 || std::system("command -v runuser >/dev/null") != 0)) continue;
    fs::remove_all(good);
    std::vector<std::string> argv = WithHome(home, home.file("dist/cor386-install"));
    if (c.asNobody) {
      argv.insert(argv.begin(), {"runuser", "-u", "nobody", "--"});
      fs::permissions(home.path(), fs::perms::others_all, fs::perm_options::add);
    }
    TmuxSession tmux(home.dir(), argv);
    const std::string blocked = home.file(c.blocked);
    ASSERT_TRUE(tmux.WaitFor(home.file("corvaln"))) << c.name << tmux.Screen();
    AnswerDirectory(tmux, home.file("corvaln"), blocked);
    ASSERT_TRUE(tmux.WaitFor("Could not create directory! Try again.")) << c.name << tmux.Screen();
    tmux.Keys("Space");
    AnswerDirectory(tmux, blocked, good + "/");
    ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << c.name << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << c.name << tmux.Screen();
    tmux.Keys("Enter");
    EXPECT_EQ(tmux.WaitForExit(), 0) << c.name;
    EXPECT_EQ(ReadBytes(good + "/language.dat"), Shipped("language.eng")) << c.name;
    EXPECT_FALSE(fs::exists(blocked)) << c.name;
  }
}

TEST(WholeInstaller, MissingOrBrokenArchiveEndsWithTheErrorlevelWindowAndCodeTwo) {
  for (const bool broken : {false, true}) {
    TempDir home;
    // The installer alone, or beside an archive that is none.
    fs::copy_file(Distribution("cor386-install"), home.file("cor386-install"));
    if (broken) std::ofstream(home.file("corvaln.zip")) << "not a zip archive";
    TmuxSession tmux(home.dir(), WithHome(home, home.file("cor386-install")));
    ASSERT_TRUE(tmux.WaitFor(home.file("corvaln"))) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Packer returned errorlevel 9")) << tmux.Screen();
    tmux.Keys("Enter");
    EXPECT_EQ(tmux.WaitForExit(), 2) << broken;
    EXPECT_FALSE(fs::exists(home.file("corvaln/language.dat")));
    // The terminal is the shell's again: the message stays on it below the archiver's output.
    EXPECT_TRUE(tmux.WaitFor("cor386-install: Packer returned errorlevel 9")) << tmux.Screen();
  }
}

TEST(WholeInstaller, PrefixInstallOffersAHomeInstallationAndItsInstallerFindsTheArchive) {
  TempDir prefix, home;
  ASSERT_EQ(std::system(("cmake --install " + testsupport::ShellQuote(COR_BINARY_DIR) + " --prefix " +
                         testsupport::ShellQuote(prefix.path().string()) + " >/dev/null")
                            .c_str()),
            0);
  const std::string dir = home.file("corvaln");
  {
    TmuxSession tmux(home.dir(), WithHome(home, prefix.file("bin/cor386")));
    ASSERT_TRUE(tmux.WaitFor("No Corvalind/386 installation in this directory.")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("Set one up in " + dir + "? (Y/n)")) << tmux.Screen();
    tmux.Type("y");
    ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << tmux.Screen();
    tmux.Keys("Down");
    tmux.Keys("Enter");
    // The start screen of the new installation, which asks for its directories.
    ASSERT_TRUE(tmux.WaitFor(dir + "/data/")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("Blue Wave, QWK, OMEN, SOUP & Hippo v2 Compatible Offline Mail Reader"),
              std::string::npos);
  }
  EXPECT_EQ(ReadBytes(dir + "/language.dat"), Shipped("language.fin"));
  EXPECT_FALSE(fs::exists(dir + "/corvaln.zip"));
  {
    // Started again anywhere outside an installation, it goes to ~/corvaln without a question.
    TmuxSession tmux(home.dir(), WithHome(home, prefix.file("bin/cor386")));
    ASSERT_TRUE(tmux.WaitFor(dir + "/data/")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("No Corvalind/386 installation"), std::string::npos);
  }
  {
    // The installed installer unpacks the archive of share/cor386.
    TmuxSession tmux(home.dir(), WithHome(home, prefix.file("bin/cor386-install")));
    ASSERT_TRUE(tmux.WaitFor(dir)) << tmux.Screen();
    AnswerDirectory(tmux, dir, home.file("second"));
    ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << tmux.Screen();
    tmux.Keys("Enter");
    EXPECT_EQ(tmux.WaitForExit(), 0);
    EXPECT_TRUE(fs::exists(home.file("second/cor386")));
  }
}

TEST(WholeInstaller, NewTerminalSizeKeepsTheWindowAndItsFieldTogether) {
  TempDir home;
  TmuxSession tmux(home.dir(), WithHome(home, Distribution("cor386-install")));
  ASSERT_TRUE(tmux.WaitFor(home.file("corvaln"))) << tmux.Screen();
  tmux.Resize(100, 30);
  // The title row is centred anew; the installation window stays where it stood, its field in it.
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.VisibleScreen().find(std::string(40, ' ') + "Corvalind") == 0; }))
      << tmux.VisibleScreen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(" * Press any key to start unpacking files")) << tmux.Screen();
  const std::string screen = tmux.VisibleScreen();
  std::vector<std::string> rows;
  for (size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(screen.substr(start, end - start));
  ASSERT_GE(rows.size(), 10u);
  // Inside the window's left frame, as the row below its title has it.
  const size_t frame = rows[3].find("│");
  EXPECT_EQ(rows[6].find("│ " + home.file("corvaln")), frame) << screen;
  EXPECT_EQ(rows[8].find("│ * Analyzing directory"), frame) << screen;
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("Language file to use?")) << tmux.Screen();
  tmux.Keys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}
