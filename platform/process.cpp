#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/textutil.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kCannotStart = 127;

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file to execute for a program name: as given when it holds a '/', else the first match on PATH
// (an empty PATH entry is the current directory). Empty when there is none.
std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string();
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    std::string dir = path.substr(start, colon - start);
    start = colon + 1;
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

// Ctrl-C and Ctrl-\ typed while the child runs are meant for the child; we only wait. SIGCHLD must not be
// ignored meanwhile, or the child would be reaped before we could read its status.
class IgnoreTerminalSignals {
 public:
  IgnoreTerminalSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt_);
    ::sigaction(SIGQUIT, &ignore, &oldQuit_);
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    ::sigaction(SIGCHLD, &deflt, &oldChild_);
  }
  ~IgnoreTerminalSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    ::sigaction(SIGCHLD, &oldChild_, nullptr);
  }
  IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
  IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
  struct sigaction oldChild_ {};
};

// Waits for the program. With a watch, it is asked every twentieth of a second whether the program
// may go on; when it says no, the program is ended.
int WaitFor(pid_t pid, const std::function<bool()>& keepGoing) {
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, keepGoing ? WNOHANG : 0);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return kCannotStart;
    if (done == 0 && !keepGoing()) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return kProgramStopped;
    }
    if (done == 0) {
      struct timespec pause {0, 50 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kCannotStart;
}

// Starts the program and waits for it; the terminal is already handed over.
int SpawnAndWait(const std::string& file, const std::vector<std::string>& argv, bool quiet,
                 const std::function<bool()>& keepGoing) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // A program whose output is hidden could ask something no one sees (unzip wants a password for an
  // encrypted member) and wait for ever: it reads nothing and has no terminal to open.
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    flags |= POSIX_SPAWN_SETSID;
  }
  // The child starts with default handling of the signals we ignore or catch, and nothing blocked.
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH})
    sigaddset(&defaults, sig);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = 0;
  int error = ::posix_spawn(&pid, file.c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) return kCannotStart;
  return WaitFor(pid, keepGoing);
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word of its own
    } else if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<std::string> ExpandWildcardWords(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& word : words) {
    size_t slash = word.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? word : word.substr(slash + 1);
    // Only the last component is matched; a word with wildcards in its directory part stays.
    bool wild = pattern.find_first_of("*?") != std::string::npos && dir.find_first_of("*?") == std::string::npos &&
                pattern.find(' ') == std::string::npos;
    std::vector<DirEntry> matches;
    if (wild) matches = FindFiles(dir, pattern);
    if (matches.empty()) {
      out.push_back(word);
      continue;
    }
    // A file named "-x" (a packet may bring one) must reach the program as a name, never as an option.
    for (const DirEntry& m : matches) out.push_back((dir.empty() && m.name[0] == '-' ? "./" : dir) + m.name);
  }
  return out;
}

int RunProgram(const std::string& program, const std::string& arguments, bool quiet) {
  std::vector<std::string> argv{program};
  for (std::string& word : ExpandWildcardWords(SplitCommandLine(arguments))) argv.push_back(std::move(word));
  return RunArgv(argv, quiet);
}

int RunArgv(const std::vector<std::string>& argv, bool quiet, const std::string& banner, uint8_t bannerAttribute) {
  return RunArgvWatched(argv, quiet, nullptr, banner, bannerAttribute);
}

int RunArgvWatched(const std::vector<std::string>& argv, bool quiet, const std::function<bool()>& keepGoing,
                   const std::string& banner, uint8_t bannerAttribute) {
  if (argv.empty()) return kCannotStart;
  std::string file = FindProgram(argv[0]);
  if (file.empty()) return kCannotStart;
  std::fflush(nullptr);  // what we printed must not come out after the child's output
  ActiveConsole().Suspend();
  if (!banner.empty()) ActiveConsole().ShowBanner(banner, bannerAttribute);
  int status;
  {
    IgnoreTerminalSignals ignore;
    status = SpawnAndWait(file, argv, quiet, keepGoing);
  }
  ActiveConsole().Resume();
  return status;
}

std::string ShellProgram() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

int ProcessId() { return int(::getpid()); }

}  // namespace platform
