// The console on the user's terminal, drawn with ncursesw. It keeps a copy of what it last sent and sends
// only the cells that changed; it reads the raw input bytes itself and turns them into PC keys
// (platform/keydecode.h), so no key goes through curses' own key handling.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace platform {

class TerminalConsole : public Console {
 public:
  struct State;
  explicit TerminalConsole(std::unique_ptr<State> state);
  ~TerminalConsole() override;

  int Columns() const override;
  int Rows() const override;
  // Sends the xterm resize request; the new size arrives as a window change during a later WaitInput.
  void RequestSize(int columns, int rows) override;
  bool TakeResized() override;
  void Present(const uint16_t* cells, int columns, int rows, const CursorState& cursor) override;
  // Sleeps in poll() until a key, a window change or the timeout (a negative timeout waits for good).
  // A lone ESC becomes the Esc key when nothing follows it within 50 ms.
  bool WaitInput(int timeoutMs) override;
  bool TakeKey(KeyEvent& key) override;
  void Bell() override;
  void Suspend() override;
  void Resume() override;
  void ShowBanner(const std::string& text, uint8_t attribute) override;
  void Shutdown() override;

 private:
  bool TakeWindowChange();
  int PollInput(int timeoutMs);
  std::unique_ptr<State> s_;
};

// The terminal console, or null with error set when standard input or output is not a terminal or the
// terminal type is unknown. Installs the terminal restore handlers as well. The caller checks the size.
std::unique_ptr<Console> CreateTerminalConsole(std::string& error);

// Gives the terminal back on every way out: SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS and SIGFPE
// put the screen and the terminal modes back and then end the program as the signal would; exit() does
// the same through the console's Shutdown. SIGINT is ignored by the reader (not by the programs it
// starts). Calling it again does nothing.
void InstallTerminalRestoreHandlers();

// The terminal console made the active one, with the restore handlers; false, after printing why on
// standard error with the program's name, when there is no usable terminal or it is below 80 x 25.
bool StartTerminalConsole(const char* program);

}  // namespace platform
