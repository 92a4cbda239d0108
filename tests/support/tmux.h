// Whole-program tests: the real cor386 in a real terminal under tmux, on a private tmux server.
// Screens are polled until the expected text appears, never waited for with a fixed sleep.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
  // The visible pane only, one line per row.
  std::string VisibleScreen() { return Tmux("capture-pane -p -t main"); }
  // The visible pane with its attributes as escape sequences.
  std::string ScreenWithAttributes() { return Tmux("capture-pane -p -e -t main"); }

  // Gives the terminal another size, as a user dragging the window would.
  void Resize(int columns, int rows) {
    Tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // How the cell at column x, row y (from 1) of the visible screen looks: "foreground/background", with
  // "/bold" and "/reverse" when on, as SGR codes ("93/44/bold"). Empty past the end of the row.
  std::string StyleAt(int x, int y) {
    const std::string pane = Tmux("capture-pane -p -e -t main");
    size_t i = 0;
    for (int row = 1; row < y && i != std::string::npos; ++row) {
      i = pane.find('\n', i);
      if (i != std::string::npos) ++i;
    }
    if (i == std::string::npos) return {};
    std::string fg = "39", bg = "49";
    bool bold = false, reverse = false;
    for (int column = 1; i < pane.size() && pane[i] != '\n';) {
      if (pane[i] == '\x1b' && i + 1 < pane.size() && pane[i + 1] == '[') {
        size_t end = i + 2;
        while (end < pane.size() && !(pane[end] >= 0x40 && pane[end] <= 0x7E)) ++end;
        if (end < pane.size() && pane[end] == 'm') ApplySgr(pane.substr(i + 2, end - i - 2), fg, bg, bold, reverse);
        i = end + 1;
        continue;
      }
      if ((uint8_t(pane[i]) & 0xC0) != 0x80) {  // a character starts here (UTF-8)
        if (column == x) return fg + "/" + bg + (bold ? "/bold" : "") + (reverse ? "/reverse" : "");
        ++column;
      }
      ++i;
    }
    return {};
  }

  // The process number of the program the pane runs (the child of the pane's shell); 0 when there is none.
  int ProgramPid() {
    const std::string shell = std::to_string(std::atoi(Tmux("display-message -p -t main '#{pane_pid}'").c_str()));
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    children >> pid;
    return pid;
  }

  // Polls until condition holds; false after the timeout.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Polls until the screen holds text; false after the timeout.
  bool WaitFor(const std::string& text, int timeoutMs = 10000) {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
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
  // One SGR sequence's parameters applied to the look so far.
  static void ApplySgr(const std::string& parameters, std::string& fg, std::string& bg, bool& bold, bool& reverse) {
    std::vector<std::string> p;
    for (size_t start = 0;;) {
      const size_t semicolon = parameters.find(';', start);
      p.push_back(parameters.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
    for (size_t k = 0; k < p.size(); ++k) {
      const int code = p[k].empty() ? 0 : std::atoi(p[k].c_str());
      const bool foreground = (code >= 30 && code <= 39) || (code >= 90 && code <= 97);
      const bool background = (code >= 40 && code <= 49) || (code >= 100 && code <= 107);
      if (code == 0) {
        fg = "39", bg = "49", bold = reverse = false;
      } else if (code == 1 || code == 22) {
        bold = code == 1;
      } else if (code == 7 || code == 27) {
        reverse = code == 7;
      } else if ((code == 38 || code == 48) && k + 1 < p.size()) {
        // 38;5;n or 38;2;r;g;b, and the same with 48 for the background.
        const size_t count = p[k + 1] == "5" ? 2 : 4;
        std::string colour = p[k];
        for (size_t m = 1; m <= count && k + m < p.size(); ++m) colour += ";" + p[k + m];
        (code == 38 ? fg : bg) = colour;
        k += count;
      } else if (foreground) {
        fg = p[k];
      } else if (background) {
        bg = p[k];
      }
    }
  }
  std::string Tmux(const std::string& args) {
    return Capture("tmux -L " + socket_ + " -f " + conf_ + " " + args + " 2>/dev/null");
  }
  std::string socket_, conf_, status_;
};

}  // namespace testsupport
