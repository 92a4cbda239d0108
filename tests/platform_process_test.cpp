#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless_console.h"
#include "platform/process.h"
#include "support/fixture.h"

using namespace platform;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;
using testsupport::TempDir;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// A program that writes each argument it gets, bracketed, one per line, to args.out in the current directory.
std::string MakeArgsScript(const TempDir& dir, const std::string& name) {
  std::string path = dir.file(name);
  WriteBytes(path, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.out\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// Sends our standard output and error to a file while it lives.
class CaptureOutput {
 public:
  explicit CaptureOutput(const std::string& file) {
    std::fflush(nullptr);
    savedOut_ = ::dup(1);
    savedErr_ = ::dup(2);
    FILE* f = std::fopen(file.c_str(), "wb");
    ::dup2(::fileno(f), 1);
    ::dup2(::fileno(f), 2);
    std::fclose(f);
  }
  ~CaptureOutput() {
    std::fflush(nullptr);
    ::dup2(savedOut_, 1);
    ::dup2(savedErr_, 2);
    ::close(savedOut_);
    ::close(savedErr_);
  }

 private:
  int savedOut_, savedErr_;
};

class RunProgramTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    auto console = std::make_unique<HeadlessConsole>();
    console_ = console.get();
    SetActiveConsole(std::move(console));
  }
  HeadlessConsole* console_ = nullptr;
  TempDir dir;
};

}  // namespace

TEST(SplitCommandLine, BlanksSplitQuotesGroup) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"-u -j -9 PKT.ZIP", {"-u", "-j", "-9", "PKT.ZIP"}},
      {"  a   b  ", {"a", "b"}},
      {"e \"two words\" x", {"e", "two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"a \"\" b", {"a", "", "b"}},
      {"tab\there", {"tab", "here"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.words) << c.text;
}

TEST(ExpandWildcardWords, DosRulesSortedNoMatchStays) {
  TempDir dir;
  WriteBytes(dir.file("b.QWK"), "");
  WriteBytes(dir.file("A.qwk"), "");
  WriteBytes(dir.file("c.zip"), "");
  std::filesystem::create_directory(dir.path() / "sub");
  std::filesystem::create_directory(dir.path() / "d.qwk");
  WriteBytes(dir.file("sub/x.txt"), "");
  ScopedCwd cwd(dir.path());
  EXPECT_EQ(ExpandWildcardWords({"-x", "*.QWK", "none*.arj", "sub/*.TXT", "?.ZIP", "plain"}),
            (std::vector<std::string>{"-x", "A.qwk", "b.QWK", "none*.arj", "sub/x.txt", "c.zip", "plain"}));
}

// A packet's files are passed to the archivers through "*.*": one named like an option stays a name.
TEST(ExpandWildcardWords, NamesThatLookLikeOptionsComeAsPaths) {
  TempDir dir;
  for (const char* name : {"-T", "-TTtouch x", "A.DAT"}) WriteBytes(dir.file(name), "");
  std::filesystem::create_directory(dir.path() / "sub");
  WriteBytes(dir.file("sub/-r"), "");
  ScopedCwd cwd(dir.path());
  EXPECT_EQ(ExpandWildcardWords({"-u", "*.*", "sub/*"}),
            (std::vector<std::string>{"-u", "./-T", "./-TTtouch x", "A.DAT", "sub/-r"}));
}

TEST_F(RunProgramTest, ArgumentsReachTheProgramLiterally) {
  std::string script = MakeArgsScript(dir, "show-args");
  WriteBytes(dir.file("b.QWK"), "");
  WriteBytes(dir.file("A.qwk"), "");
  ScopedCwd cwd(dir.path());
  int suspendsBefore = console_->SuspendCount();
  EXPECT_EQ(
      RunProgram(script, "plain \"two words\" a;b \"$(touch pwned)\" `touch pwned2` *.QWK > redirected | x", false), 0);
  EXPECT_EQ(ReadBytes("args.out"),
            "[plain]\n[two words]\n[a;b]\n[$(touch pwned)]\n[`touch]\n[pwned2`]\n[A.qwk]\n[b.QWK]\n[>]\n"
            "[redirected]\n[|]\n[x]\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2`"));
  EXPECT_FALSE(std::filesystem::exists("redirected"));
  EXPECT_EQ(console_->SuspendCount(), suspendsBefore + 1) << "the terminal is handed over";
}

TEST_F(RunProgramTest, FindsTheProgramOnPath) {
  MakeArgsScript(dir, "corvalind-show-args");
  ScopedCwd cwd(dir.path());
  ScopedEnv path("PATH", ("/nonexistent::" + dir.path().string() + ":/usr/bin:/bin").c_str());
  EXPECT_EQ(RunProgram("corvalind-show-args", "one", false), 0);
  EXPECT_EQ(ReadBytes("args.out"), "[one]\n");
}

TEST_F(RunProgramTest, QuietSendsOutputToNull) {
  std::string captured = dir.file("captured");
  {
    CaptureOutput capture(captured);
    EXPECT_EQ(RunProgram("echo", "loud", false), 0);
    EXPECT_EQ(RunProgram("echo", "quiet", true), 0);
    EXPECT_EQ(RunArgv({"/bin/sh", "-c", "echo error >&2"}, true), 0);
    EXPECT_EQ(RunArgv({"/bin/sh", "-c", "echo shown >&2"}, false), 0);
  }
  EXPECT_EQ(ReadBytes(captured), "loud\nshown\n");
}

// A quiet program's questions would wait unseen: it reads nothing and cannot reach the terminal.
TEST_F(RunProgramTest, QuietProgramsCannotWaitForAnAnswer) {
  EXPECT_EQ(RunArgv({"/bin/sh", "-c", "read answer; exit 4"}, true), 4);
  EXPECT_NE(RunArgv({"/bin/sh", "-c", "exec 3</dev/tty"}, true), 0);
  EXPECT_EQ(RunArgv({"/bin/sh", "-c", "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" -eq $$ ]"}, true), 0) << "a session of its own";
}

TEST_F(RunProgramTest, ExitStatusAndFailureToStart) {
  WriteBytes(dir.file("not-executable"), "#!/bin/sh\nexit 0\n");
  const struct {
    std::vector<std::string> argv;
    int status;
  } cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, 0},
      {{"/bin/sh", "-c", "exit 3"}, 3},
      {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
      {{"no-such-program-corvalind"}, 127},
      {{dir.file("missing")}, 127},
      {{dir.file("not-executable")}, 127},
      {{dir.dir()}, 127},
      {{}, 127},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunArgv(c.argv, true), c.status) << (c.argv.empty() ? "(empty)" : c.argv.back());
  EXPECT_EQ(RunProgram("/bin/sh", "-c \"exit 7\"", true), 7);
}

TEST_F(RunProgramTest, InterruptReachesTheChildNotUs) {
  // A handler of our own stands for whatever the program installed; it must come back afterwards.
  static volatile sig_atomic_t caught = 0;
  struct sigaction mine {};
  struct sigaction old {};
  mine.sa_handler = [](int) { caught = 1; };
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(::sigaction(SIGINT, &mine, &old), 0);

  // The child interrupts its parent (us, ignoring it while we wait), then itself (default handling).
  EXPECT_EQ(RunArgv({"/bin/sh", "-c", "kill -INT $PPID; exit 5"}, true), 5);
  EXPECT_EQ(RunArgv({"/bin/sh", "-c", "kill -INT $$; exit 0"}, true), 128 + SIGINT);
  EXPECT_EQ(caught, 0);

  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, mine.sa_handler);
  ::sigaction(SIGINT, &old, nullptr);
}

TEST(ShellProgram, FromShellElseBinSh) {
  {
    ScopedEnv shell("SHELL", "/usr/bin/fish");
    EXPECT_EQ(ShellProgram(), "/usr/bin/fish");
  }
  {
    ScopedEnv shell("SHELL", nullptr);
    EXPECT_EQ(ShellProgram(), "/bin/sh");
  }
  {
    ScopedEnv shell("SHELL", "");
    EXPECT_EQ(ShellProgram(), "/bin/sh");
  }
}
