// Whole-program tests: the real cor386 in a real terminal under tmux, on a private tmux server.
// Screens are polled until the expected text appears, never waited for with a fixed sleep.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline std::string Cor386Path() { return std::string(COR_BINARY_DIR) + "/cor386"; }

class TmuxSession {
 public:
  // Starts program with arguments in directory dir, in a terminal of the given size.
  TmuxSession(const std::string& dir, const std::vector<std::string>& argv, int columns = 80, int rows = 25) {
    static int counter = 0;
    socket_ = "cortest-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    conf_ = "/tmp/" + socket_ + ".conf";
    std::ofstream(conf_) << "set -g remain-on-exit on\nset -g default-terminal tmux-256color\n"
                            "set -g status off\nset -g escape-time 0\n";
    // The status goes to a file: tmux does not always learn the exit status of a dead pane.
    status_ = "/tmp/" + socket_ + ".status";
    std::remove(status_.c_str());
    std::string program;
    for (const auto& a : argv) program += (program.empty() ? "" : " ") + ShellQuote(a);
    std::string command = program + "; echo $? > " + ShellQuote(status_);
    Tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         ShellQuote(dir) + " " + ShellQuote(command));
  }
  ~TmuxSession() {
    Tmux("kill-server");
    std::remove(conf_.c_str());
    std::remove(status_.c_str());
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux name ("Enter", "Escape", "Down", "F10", "M-x", ...).
  void Keys(const std::string& names) { Tmux("send-keys -t main " + names); }
  // Literal text.
  void Type(const std::string& text) { Tmux("send-keys -t main -l " + ShellQuote(text)); }
  // The whole pane with its history, wrapped lines joined: what a program printed as it ended scrolls up
  // when tmux marks the pane dead.
  std::string Screen() { return Tmux("capture-pane -p -J -S - -t main"); }

  // Polls until the screen holds text; false after the timeout.
  bool WaitFor(const std::string& text, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Polls until the program has ended; its exit status, or -1 after the timeout.
  int WaitForExit(int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(status_);
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  std::string Tmux(const std::string& args) {
    return Capture("tmux -L " + socket_ + " -f " + conf_ + " " + args + " 2>/dev/null");
  }
  std::string socket_, conf_, status_;
};

}  // namespace testsupport
