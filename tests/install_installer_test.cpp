// The installer's rules and screens on the headless console: entry counting, the directory answer, the
// checks of an earlier installation, the archiver's result, and whole runs with the real unzip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "install/homesetup.h"
#include "install/installer.h"
#include "install/screens.h"
#include "support/fixture.h"
#include "tools/builders/archive.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempDir;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// count lines of "entry", each as written.
std::string Lines(int count, const std::string& line = "15 1\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

}  // namespace

TEST(InstallEntries, CountOnlyLinesThatAreNeitherBlankNorComments) {
  TempDir tmp;
  static const struct {
    const char* text;
    int entries;
  } kCases[] = {
      {"a\r\nb\r\nc\r\n", 3},
      {"; comment\r\n   ; indented comment\r\n\t;tab comment\r\na\r\n", 1},
      {"\r\n   \r\n\t\r\na\n\nb", 2},
      {" x ; with a comment after\r\n", 1},
      {"", 0},
  };
  for (const auto& c : kCases) {
    WriteBytes(tmp.file("f"), c.text);
    EXPECT_EQ(install::CountEntries(tmp.file("f")), c.entries) << c.text;
  }
  EXPECT_EQ(install::CountEntries(tmp.file("missing")), std::nullopt);
  // The shipped files are current.
  EXPECT_EQ(install::CountEntries(testsupport::SourcePath("data/colors.cfg")), install::kColourEntries);
  EXPECT_EQ(install::CountEntries(testsupport::SourcePath("data/language.eng")), install::kLanguageEntries);
  EXPECT_EQ(install::CountEntries(testsupport::SourcePath("data/language.fin")), install::kLanguageEntries);
}

TEST(InstallDirectory, TrailingSlashGoesAndTildeIsTheHome) {
  ScopedEnv home("HOME", "/home/user");
  static const struct {
    const char* typed;
    const char* used;
  } kCases[] = {
      {"/opt/corvaln/", "/opt/corvaln"},
      {"/opt/corvaln", "/opt/corvaln"},
      {"/", "/"},
      {"corvaln/", "corvaln"},
      {"~", "/home/user"},
      {"~/mail/", "/home/user/mail"},
      {"a~/b", "a~/b"},
      {"~other", "~other"},
  };
  for (const auto& c : kCases) EXPECT_EQ(install::NormaliseDirectory(c.typed), c.used) << c.typed;
  EXPECT_EQ(install::DefaultDirectory(), "/home/user/corvaln");
}

TEST(InstallDirectory, EmptyAnswerAndPathUnderAFileAreRefused) {
  TempDir tmp;
  WriteBytes(tmp.file("file"), "x");
  EXPECT_FALSE(install::PrepareDirectory(""));
  EXPECT_FALSE(install::PrepareDirectory(tmp.file("file") + "/sub"));
  EXPECT_TRUE(install::PrepareDirectory(tmp.file("new/deeper")));
  EXPECT_TRUE(fs::is_directory(tmp.file("new/deeper")));
  EXPECT_TRUE(install::PrepareDirectory(tmp.file("new")));
}

TEST(InstallArchiver, ZeroAndOneSucceed) {
  static const struct {
    int result;
    bool succeeded;
  } kCases[] = {{0, true}, {1, true}, {2, false}, {9, false}, {11, false}, {127, false}, {-1, false}};
  for (const auto& c : kCases) EXPECT_EQ(install::ArchiverSucceeded(c.result), c.succeeded) << c.result;
}

TEST(InstallArchiver, DirectoryIsTheArchiversOwnArgument) {
  using V = std::vector<std::string>;
  EXPECT_EQ(install::UnpackCommand("/d/corvaln.zip", "/home/u/corvaln", false),
            (V{"unzip", "-o", "/d/corvaln.zip", "-d", "/home/u/corvaln"}));
  EXPECT_EQ(install::UnpackCommand("corvaln.zip", "-x", true),
            (V{"unzip", "-o", "corvaln.zip", "-x", "colors.cfg", "-d", "./-x"}));
}

class InstallScreens : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ui::ResetScreen(80, 25);
  }
  // Characters from column x1 to x2 of row y.
  static std::string Cells(int x1, int x2, int y) { return Row(y).substr(size_t(x1 - 1), size_t(x2 - x1 + 1)); }
};

TEST_F(InstallScreens, CurrentFileStaysOutdatedOneBecomesBackup) {
  TempDir dir;
  WriteBytes(dir.file("colors.cfg"), "; colours\r\n\r\n" + Lines(126) + "   ; trailing comment\r\n");
  WriteBytes(dir.file("language.dat"), Lines(300, "text\r\n"));
  WriteBytes(dir.file("language.bak"), "older backup");
  install::InstallLog log;
  const std::string d = dir.path().string();
  EXPECT_EQ(install::CheckDataFile(d, "colors.cfg", "colors.bak", 126, log), install::FileCheck::Current);
  EXPECT_EQ(install::CheckDataFile(d, "language.dat", "language.bak", 323, log), install::FileCheck::Renamed);
  EXPECT_EQ(install::CheckDataFile(d, "missing.dat", "missing.bak", 1, log), install::FileCheck::Missing);
  EXPECT_TRUE(fs::exists(dir.file("colors.cfg")));
  EXPECT_FALSE(fs::exists(dir.file("language.dat")));
  EXPECT_EQ(ReadBytes(dir.file("language.bak")), Lines(300, "text\r\n"));
  EXPECT_EQ(Cells(6, 27, 9), " * colors.cfg file ok.");
  EXPECT_EQ(ui::CellAttr(8, 9), 16 + 10);
  EXPECT_EQ(Cells(6, 63, 10), " * language.dat file out of date, renaming to language.bak");
  EXPECT_EQ(ui::CellAttr(8, 10), 16 + 12);
  EXPECT_EQ(log.Row(), 11);  // the missing file wrote nothing
}

TEST_F(InstallScreens, FailedRenameIsReported) {
  TempDir dir;
  WriteBytes(dir.file("colors.cfg"), Lines(5));
  // A backup name taken by a directory with a file in it can be neither removed nor replaced.
  fs::create_directories(dir.file("colors.bak/keep"));
  install::InstallLog log;
  EXPECT_EQ(install::CheckDataFile(dir.path().string(), "colors.cfg", "colors.bak", 126, log),
            install::FileCheck::RenameFailed);
  EXPECT_EQ(ReadBytes(dir.file("colors.cfg")), Lines(5));
  EXPECT_TRUE(ScreenHas(" * Could not rename colors.cfg to colors.bak"));
}

TEST_F(InstallScreens, LogScrollsInsideTheWindowOnceRowElevenIsWritten) {
  install::InstallLog log;
  log.Write(" * line 1", 15);
  log.Write(" * line 2", 15);
  EXPECT_EQ(Cells(6, 14, 10), " * line 2");
  EXPECT_EQ(log.Row(), 11);
  for (int i = 3; i <= 5; ++i) log.Write(" * line " + std::to_string(i), 15);
  EXPECT_EQ(log.Row(), 11);
  EXPECT_EQ(Cells(6, 14, 10), " * line 5");
  EXPECT_EQ(Cells(6, 14, 9), " * line 4");
  EXPECT_EQ(Cells(6, 14, 6), " * line 1");
  EXPECT_EQ(Cells(6, 74, 11), std::string(69, ' '));
  EXPECT_EQ(ui::CellAttr(70, 11), 16);
  EXPECT_EQ(ui::CellAttr(8, 10), 16 + 15);
}

TEST_F(InstallScreens, LanguageQuestionMovesTheBarAndTakesEnter) {
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Key('x');
  Ext(ui::scan::Up);
  Ext(ui::scan::Down);
  Key(ui::kEnter);
  EXPECT_EQ(install::AskLanguage(), install::Language::Finnish);
  Ext(ui::scan::Up);
  Key(ui::kEnter);
  EXPECT_EQ(install::AskLanguage(), install::Language::English);
}

TEST_F(InstallScreens, LanguageQuestionLooks) {
  try {
    install::AskLanguage();
  } catch (const platform::KeysExhausted&) {
  }
  // What the key wait showed (the question put the screen back as it ended).
  EXPECT_NE(console().Row(12).find("Language file to use?"), std::string::npos);
  EXPECT_NE(console().Row(13).find("English"), std::string::npos);
  EXPECT_NE(console().Row(14).find("Finnish/Suomi"), std::string::npos);
  EXPECT_EQ(console().AttrAt(26, 13), 112);
  EXPECT_EQ(console().AttrAt(54, 13), 112);
  EXPECT_EQ(console().AttrAt(25, 13), 25);
  EXPECT_EQ(console().AttrAt(26, 14), 27);
}

// Whole runs of the installer on the headless console, unpacking a small distribution with the real unzip.
class InstallRun : public InstallScreens {
 protected:
  void SetUp() override {
    InstallScreens::SetUp();
    WriteBytes(stage.file("cor386"), "program");
    for (const char* name : {"colors.cfg", "language.eng", "language.fin", "readmsg.kbd"})
      fs::copy_file(testsupport::SourcePath(std::string("data/") + name), stage.file(name));
    ASSERT_TRUE(
        builders::ZipFiles(archive(), {stage.file("cor386"), stage.file("colors.cfg"), stage.file("language.eng"),
                                       stage.file("language.fin"), stage.file("readmsg.kbd")}));
  }
  std::string archive() const { return stage.file("corvaln.zip"); }
  std::string target() const { return home.file("corvaln"); }
  // Runs the installer to its end, every screen recorded.
  install::InstallResult Run(const std::string& archivePath) {
    console().RecordScreens(true);
    return install::RunInstaller(archivePath);
  }
  TempDir stage, home;
  ScopedEnv homeVariable{"HOME", home.path().c_str()};
};

TEST_F(InstallRun, NewDirectoryWithFinnish) {
  Key(ui::kEnter);  // the default, ~/corvaln
  Key(' ');         // start unpacking
  Ext(ui::scan::Down);
  Key(ui::kEnter);
  const int suspendsBefore = console().SuspendCount();
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kInstalled);
  EXPECT_EQ(result.message, "Installation successful.");
  EXPECT_TRUE(console().SawText(target()));
  EXPECT_TRUE(console().SawText(" * Analyzing directory"));
  EXPECT_TRUE(console().SawText(" * Press any key to start unpacking files"));
  EXPECT_TRUE(console().SawText("Language file to use?"));
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), ReadBytes(testsupport::SourcePath("data/language.fin")));
  EXPECT_FALSE(fs::exists(target() + "/language.fin"));
  EXPECT_TRUE(fs::exists(target() + "/language.eng"));
  EXPECT_EQ(ReadBytes(target() + "/cor386"), "program");
  EXPECT_EQ(console().SuspendCount(), suspendsBefore + 1);  // the terminal handed to unzip once
  EXPECT_EQ(console().Row(1), std::string(80, ' '));        // cleared for the last line
}

TEST_F(InstallRun, CurrentFilesAreKeptWithoutTheQuestion) {
  fs::create_directories(target());
  const std::string myColours = "; mine\r\n" + Lines(126, "14 0\r\n");
  WriteBytes(target() + "/colors.cfg", myColours);
  fs::copy_file(testsupport::SourcePath("data/language.fin"), target() + "/language.dat");
  Key(ui::kEnter);
  Key(' ');
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kInstalled);
  EXPECT_FALSE(console().SawText("Language file to use?"));
  EXPECT_TRUE(console().SawText(" * colors.cfg file ok."));
  EXPECT_TRUE(console().SawText(" * language.dat file ok."));
  EXPECT_EQ(ReadBytes(target() + "/colors.cfg"), myColours);
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), ReadBytes(testsupport::SourcePath("data/language.fin")));
  EXPECT_TRUE(fs::exists(target() + "/language.eng"));
}

TEST_F(InstallRun, OutdatedFilesAreBackedUpAndTheQuestionAsked) {
  fs::create_directories(target());
  WriteBytes(target() + "/colors.cfg", Lines(100));
  WriteBytes(target() + "/language.dat", Lines(200, "old\r\n"));
  Key(ui::kEnter);
  Key(' ');
  Key(ui::kEnter);  // English
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kInstalled);
  EXPECT_TRUE(console().SawText("Language file to use?"));
  EXPECT_EQ(ReadBytes(target() + "/colors.bak"), Lines(100));
  EXPECT_EQ(ReadBytes(target() + "/language.bak"), Lines(200, "old\r\n"));
  EXPECT_EQ(ReadBytes(target() + "/colors.cfg"), ReadBytes(testsupport::SourcePath("data/colors.cfg")));
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), ReadBytes(testsupport::SourcePath("data/language.eng")));
}

TEST_F(InstallRun, DirectoryThatCannotBeMadeGetsTheRetryWindow) {
  WriteBytes(home.file("file"), "x");
  const std::string blocked = home.file("file") + "/corvaln";
  // The default erased from its end, a path under a file typed instead.
  auto replaceField = [&](const std::string& old, const std::string& typed) {
    Ext(ui::scan::End);
    for (size_t i = 0; i < old.size(); ++i) Key(ui::kBackspace);
    Keys(typed);
    Key(ui::kEnter);
  };
  replaceField(target(), blocked);
  Key(' ');  // closes the retry window
  replaceField(blocked, target() + "/");
  Key(' ');
  Key(ui::kEnter);
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kInstalled);
  EXPECT_TRUE(console().SawText("Could not create directory! Try again."));
  EXPECT_TRUE(fs::exists(target() + "/language.dat"));
}

TEST_F(InstallRun, BrokenOrMissingArchiveOrArchiverEndsWithCodeTwo) {
  WriteBytes(stage.file("broken.zip"), "this is no zip archive");
  const struct {
    std::string archive;
    const char* path;  // PATH while the installer runs
    int errorlevel;
  } kCases[] = {{stage.file("broken.zip"), nullptr, 9},
                {stage.file("missing.zip"), nullptr, 9},
                {archive(), "/nonexistent", 127}};
  for (const auto& c : kCases) {
    config::ResetProgramState();
    auto console = std::make_unique<platform::HeadlessConsole>(80, 25);
    platform::HeadlessConsole& screen = *console;
    platform::SetActiveConsole(std::move(console));
    ui::ResetScreen(80, 25);
    screen.PushKey(ui::kEnter);
    screen.PushKey(' ');
    screen.PushKey(ui::kEnter);  // closes the error window
    screen.RecordScreens(true);
    std::optional<ScopedEnv> path;
    if (c.path) path.emplace("PATH", c.path);
    const install::InstallResult result = install::RunInstaller(c.archive);
    const std::string message = "Packer returned errorlevel " + std::to_string(c.errorlevel);
    EXPECT_EQ(result.exitCode, install::kArchiverFailed) << c.archive;
    EXPECT_TRUE(screen.SawText(message)) << c.archive;
    EXPECT_EQ(result.message, "cor386-install: " + message);
    EXPECT_FALSE(fs::exists(target() + "/language.dat"));
  }
}

TEST_F(InstallRun, ArchiverWarningsCountAsSuccess) {
  // A stand-in unzip that unpacks with the real one and then reports warnings.
  TempDir bin;
  WriteBytes(bin.file("unzip"), "#!/bin/sh\n/usr/bin/unzip \"$@\" >/dev/null\nexit 1\n");
  fs::permissions(bin.file("unzip"), fs::perms::owner_all);
  ScopedEnv path("PATH", (bin.path().string() + ":/usr/bin:/bin").c_str());
  Key(ui::kEnter);
  Key(' ');
  Key(ui::kEnter);
  EXPECT_EQ(Run(archive()).exitCode, install::kInstalled);
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), ReadBytes(testsupport::SourcePath("data/language.eng")));
}

TEST_F(InstallRun, OldFileThatCannotBeBackedUpStopsBeforeUnpacking) {
  fs::create_directories(target() + "/language.bak/keep");
  WriteBytes(target() + "/language.dat", "old\r\n");
  Key(ui::kEnter);
  Key(ui::kEnter);  // closes the error window
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kRenameFailed);
  EXPECT_EQ(result.message, "cor386-install: Could not rename language.dat to language.bak");
  EXPECT_TRUE(console().SawText("Could not rename language.dat to language.bak"));
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), "old\r\n");
  EXPECT_FALSE(fs::exists(target() + "/cor386"));
  EXPECT_FALSE(console().SawText("Installation successful."));
}

TEST_F(InstallRun, EscAtTheDirectoryPromptCancels) {
  Key(ui::kEsc);
  const install::InstallResult result = Run(archive());
  EXPECT_EQ(result.exitCode, install::kCancelled);
  EXPECT_FALSE(fs::exists(target()));
}

TEST_F(InstallRun, HomeInstallationFromTheSharedFiles) {
  TempDir shared;
  for (const char* name : {"colors.cfg", "language.eng", "language.fin", "readmsg.kbd"})
    fs::copy_file(testsupport::SourcePath(std::string("data/") + name), shared.file(name));
  WriteBytes(shared.file("corvaln.zip"), "archive");
  fs::create_directories(target());
  WriteBytes(target() + "/readmsg.kbd", "my keys");
  EXPECT_EQ(install::SetUpInstallation(shared.dir(), target(), install::Language::Finnish), "");
  EXPECT_EQ(ReadBytes(target() + "/language.dat"), ReadBytes(testsupport::SourcePath("data/language.fin")));
  EXPECT_EQ(ReadBytes(target() + "/readmsg.kbd"), "my keys");
  EXPECT_TRUE(fs::exists(target() + "/colors.cfg"));
  EXPECT_FALSE(fs::exists(target() + "/corvaln.zip"));
  WriteBytes(home.file("file"), "x");
  EXPECT_NE(install::SetUpInstallation(shared.dir(), home.file("file") + "/sub", install::Language::English), "");
}
