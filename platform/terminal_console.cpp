#include "platform/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_restore.h"

// The wide-character curses, without its function-like macros (clear(), erase(), timeout() ... would
// otherwise rewrite member calls of the standard library).
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long an ESC waits for the rest of a key sequence before it counts as the Esc key.
constexpr int kEscapeMs = 50;

// The window-change signal wakes poll() through a pipe; the flag says what happened.
volatile sig_atomic_t g_windowChanged = 0;
int g_wakeFd = -1;

void OnWindowChange(int) {
  int saved = errno;
  g_windowChanged = 1;
  if (g_wakeFd >= 0) {
    char c = 'w';
    [[maybe_unused]] ssize_t n = write(g_wakeFd, &c, 1);
  }
  errno = saved;
}

TerminalConsole* g_live = nullptr;

void ShutdownLiveConsole() {
  if (g_live) g_live->Shutdown();
}

int Milliseconds(Clock::duration d) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character type comes from the environment: the whole locale would change how numbers are
// printed and read everywhere in the program. An unset locale (plain C) nearly always sits on a UTF-8
// terminal, so it is taken as C.UTF-8; a locale of another character set gets ASCII stand-ins.
bool ChooseLocale() {
  std::setlocale(LC_CTYPE, "");
  if (LocaleIsUtf8()) return true;
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "ANSI_X3.4-1968") == 0 &&
      (std::setlocale(LC_CTYPE, "C.UTF-8") || std::setlocale(LC_CTYPE, "en_US.UTF-8")))
    return LocaleIsUtf8();
  return false;
}

// A terminfo string without its "$<5>" padding, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string ResetSequence() {
  std::string sgr0 = Capability("sgr0"), cnorm = Capability("cnorm");
  return (sgr0.empty() ? "\x1b[0m" : sgr0) + (cnorm.empty() ? "\x1b[?25h" : cnorm) + Capability("rmcup");
}

void DefinePair(int pair, int fg, int bg) {
#if defined(NCURSES_EXT_COLORS) && NCURSES_EXT_COLORS
  init_extended_pair(pair, fg, bg);
#else
  init_pair(short(pair), short(fg), short(bg));
#endif
}

void WriteToTerminal(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

}  // namespace

struct TerminalConsole::State {
  SCREEN* screen = nullptr;
  int columns = 80, rows = 25;
  bool resized = false;
  bool unicode = true;
  int colourCount = 0;
  ColourPairs pairs{0};
  // The curses look of each PC attribute, worked out when the attribute is first drawn.
  struct Style {
    bool ready = false;
    attr_t attrs = 0;
    int pair = 0;
  };
  std::array<Style, 256> styles{};
  // What the terminal shows (terminal size, row-major); repaint sends every cell on the next Present.
  std::vector<uint16_t> shown;
  bool repaint = true;
  int cursorVisibility = -1;
  KeyDecoder keys;
  Clock::time_point lastByte{};
  bool suspended = false;
  bool ended = false;
  int wakeRead = -1;
  int wakeWrite = -1;

  const Style& StyleOf(uint8_t attribute) {
    Style& st = styles[attribute];
    if (st.ready) return st;
    TerminalStyle t = PcAttributeToTerminal(attribute, colourCount);
    st.attrs = (t.bold ? A_BOLD : A_NORMAL) | (t.reverse ? A_REVERSE : A_NORMAL);
    if (t.fg >= 0) {
      bool fresh = false;
      st.pair = pairs.Find(t.fg, t.bg, fresh);
      if (fresh) DefinePair(st.pair, t.fg, t.bg);
    }
    st.ready = true;
    return st;
  }

  cchar_t ToCchar(uint16_t cell) {
    const Style& st = StyleOf(uint8_t(cell >> 8));
    wchar_t text[2] = {wchar_t(CellGlyph(uint8_t(cell & 0xFF), unicode)), 0};
    cchar_t cc{};
#if defined(NCURSES_EXT_COLORS) && NCURSES_EXT_COLORS
    int pair = st.pair;
    setcchar(&cc, text, st.attrs, short(pair), &pair);
#else
    setcchar(&cc, text, st.attrs, short(st.pair), nullptr);
#endif
    return cc;
  }
};

TerminalConsole::TerminalConsole(std::unique_ptr<State> state) : s_(std::move(state)) { g_live = this; }

TerminalConsole::~TerminalConsole() {
  Shutdown();
  if (g_live == this) {
    g_live = nullptr;
    SetTerminalExitHook(nullptr);
  }
  std::signal(SIGWINCH, SIG_DFL);
  g_wakeFd = -1;
  if (s_->wakeRead >= 0) close(s_->wakeRead);
  if (s_->wakeWrite >= 0) close(s_->wakeWrite);
  if (s_->screen) delscreen(s_->screen);
}

int TerminalConsole::Columns() const { return s_->columns; }
int TerminalConsole::Rows() const { return s_->rows; }

void TerminalConsole::RequestSize(int columns, int rows) {
  if (s_->ended || s_->suspended) return;
  char request[32];
  int n = std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", rows, columns);
  if (n > 0) WriteToTerminal(request, size_t(n));
}

bool TerminalConsole::TakeResized() { return std::exchange(s_->resized, false); }

void TerminalConsole::Present(const uint16_t* cells, int columns, int rows, const CursorState& cursor) {
  State& s = *s_;
  if (s.ended || s.suspended) return;
  const int width = s.columns, height = s.rows;
  if (s.shown.size() != size_t(width) * height) {
    s.shown.assign(size_t(width) * height, 0);
    s.repaint = true;
  }
  if (s.repaint) clearok(curscr, TRUE);
  // The screen of cells and the terminal may differ in size for a moment (a resize the program has not
  // taken yet): cells outside the terminal are left out, terminal cells outside the screen are blank.
  std::vector<cchar_t> run;
  run.reserve(size_t(width));
  for (int y = 0; y < height; ++y) {
    uint16_t* shown = &s.shown[size_t(y) * width];
    auto want = [&](int x) -> uint16_t {
      return x < columns && y < rows ? cells[size_t(y) * columns + x] : uint16_t(0x0720);
    };
    for (int x = 0; x < width;) {
      if (!s.repaint && shown[x] == want(x)) {
        ++x;
        continue;
      }
      int first = x;
      run.clear();
      for (; x < width && (s.repaint || shown[x] != want(x)); ++x) {
        shown[x] = want(x);
        run.push_back(s.ToCchar(shown[x]));
      }
      // Writing a run does not move the cursor, so the bottom-right cell is no special case.
      mvwadd_wchnstr(stdscr, y, first, run.data(), int(run.size()));
    }
  }
  s.repaint = false;

  int visibility = cursor.shape == CursorShape::Hidden ? 0 : cursor.shape == CursorShape::Underline ? 1 : 2;
  if (visibility != s.cursorVisibility) {
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    s.cursorVisibility = visibility;
  }
  wmove(stdscr, std::clamp(cursor.y - 1, 0, height - 1), std::clamp(cursor.x - 1, 0, width - 1));
  wrefresh(stdscr);
}

// Takes a pending window change: true when the terminal's size is now another.
bool TerminalConsole::TakeWindowChange() {
  State& s = *s_;
  if (!g_windowChanged || s.suspended || s.ended) return false;
  g_windowChanged = 0;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  if (ws.ws_col == s.columns && ws.ws_row == s.rows) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  s.columns = COLS;
  s.rows = LINES;
  s.resized = true;
  s.repaint = true;
  return true;
}

// Waits up to timeoutMs for input and feeds what comes to the decoder. 0 when the time ran out.
int TerminalConsole::PollInput(int timeoutMs) {
  State& s = *s_;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
  int n = poll(fds, s.wakeRead >= 0 ? 2 : 1, timeoutMs);
  if (n < 0) return errno == EINTR ? 1 : 0;
  if (n == 0) return 0;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (read(s.wakeRead, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLIN) {
    char bytes[256];
    ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got > 0) {
      s.keys.Feed(std::string_view(bytes, size_t(got)));
      s.lastByte = Clock::now();
      return 1;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 1;
  } else if (!(fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    return 1;
  }
  // The terminal is gone: end as a hang-up would, rather than wait for keys that never come.
  std::raise(SIGHUP);
  std::exit(1);
}

bool TerminalConsole::WaitInput(int timeoutMs) {
  State& s = *s_;
  if (s.ended) return s.keys.HasKey();
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (s.keys.HasKey()) return true;
    if (TakeWindowChange()) return false;
    Clock::time_point now = Clock::now();
    int wait = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - Milliseconds(now - start));
    bool escapeDue = false;
    if (s.keys.Waiting()) {
      int left = std::max(0, kEscapeMs - Milliseconds(now - s.lastByte));
      if (wait < 0 || left <= wait) {
        wait = left;
        escapeDue = true;
      }
    }
    if (PollInput(wait) == 0) {
      if (!escapeDue) return s.keys.HasKey();
      s.keys.Expire();
    }
  }
}

bool TerminalConsole::TakeKey(KeyEvent& key) { return s_->keys.Next(key); }

void TerminalConsole::Bell() {
  if (!s_->ended && !s_->suspended) beep();
}

void TerminalConsole::Suspend() {
  State& s = *s_;
  if (s.ended || s.suspended) return;
  def_prog_mode();
  endwin();
  SetTerminalHeld(false);
  s.suspended = true;
}

void TerminalConsole::Resume() {
  State& s = *s_;
  if (s.ended || !s.suspended) return;
  reset_prog_mode();
  s.suspended = false;
  SetTerminalHeld(true);
  TakeWindowChange();
  // The child program drew over the screen: everything goes out again.
  s.repaint = true;
  wrefresh(stdscr);
}

void TerminalConsole::ShowBanner(const std::string& text, uint8_t attribute) {
  State& s = *s_;
  if (s.ended || !s.suspended) return;
  std::string clear = Capability("clear");
  std::string out = clear.empty() ? "\x1b[H\x1b[2J" : clear;
  const TerminalStyle style = PcAttributeToTerminal(attribute, s.colourCount);
  if (style.bold) out += Capability("bold");
  if (style.reverse) out += Capability("rev");
  const std::string setaf = Capability("setaf"), setab = Capability("setab");
  if (style.fg >= 0 && !setaf.empty()) out += tiparm(setaf.c_str(), style.fg);
  if (style.bg >= 0 && !setab.empty()) out += tiparm(setab.c_str(), style.bg);
  for (char c : text) {
    const char32_t glyph = CellGlyph(uint8_t(c), s.unicode);
    if (s.unicode)
      AppendUtf8(out, glyph);
    else
      out += char(glyph);
  }
  const std::string sgr0 = Capability("sgr0");
  out += (sgr0.empty() ? std::string("\x1b[0m") : sgr0) + "\r\n";
  WriteToTerminal(out.data(), out.size());
}

void TerminalConsole::Shutdown() {
  State& s = *s_;
  if (s.ended) return;
  s.ended = true;
  if (!s.suspended) endwin();
  SetTerminalHeld(false);
}

std::unique_ptr<Console> CreateTerminalConsole(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  if (g_live) {
    error = "the terminal is in use already";
    return nullptr;
  }
  auto state = std::make_unique<TerminalConsole::State>();
  state->unicode = ChooseLocale();
  SaveTerminalModes();
  state->screen = newterm(nullptr, stdout, stdin);
  if (!state->screen) {
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  set_term(state->screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Never cut an update short because keys are waiting: the next key wait presents anyway.
  typeahead(-1);
  if (has_colors() && start_color() == OK) {
    state->colourCount = COLORS;
    state->pairs = ColourPairs(COLOR_PAIRS);
  }
  state->columns = COLS;
  state->rows = LINES;

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
    state->wakeRead = pipeFds[0];
    state->wakeWrite = pipeFds[1];
    g_wakeFd = pipeFds[1];
  }
  // Installed after newterm, so that curses' own handler is replaced: window changes are taken here.
  struct sigaction sa {};
  sa.sa_handler = OnWindowChange;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);

  SetTerminalResetSequence(ResetSequence());
  SetTerminalHeld(true);
  auto console = std::make_unique<TerminalConsole>(std::move(state));
  SetTerminalExitHook(ShutdownLiveConsole);
  InstallTerminalRestoreHandlers();
  return console;
}

}  // namespace platform
