// The one boundary between the program's screen of cells and whatever shows it.
// The terminal backend draws on a real terminal through ncursesw; the headless backend keeps the cells in
// memory and takes keys from a queue, for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One key in the PC convention: an ordinary key has its character in ch; an extended key has ch 0 and its
// PC scan code in scan.
struct KeyEvent {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

enum class CursorShape : uint8_t { Hidden, Underline, Thick };

struct CursorState {
  int x = 1;  // 1-based column
  int y = 1;  // 1-based row
  CursorShape shape = CursorShape::Hidden;
};

class Console {
 public:
  virtual ~Console() = default;

  // Current size of the display in cells.
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;
  // Asks the display for another size (an xterm resize request); the result is read back through
  // Columns/Rows after the next WaitInput.
  virtual void RequestSize(int columns, int rows) = 0;
  // True once after the display changed its size.
  virtual bool TakeResized() = 0;

  // Shows the cells (row-major, low byte a code page 437 character, high byte a PC text attribute) and the
  // cursor. Only cells that changed since the last call need to go out.
  virtual void Present(const uint16_t* cells, int columns, int rows, const CursorState& cursor) = 0;

  // Waits up to timeoutMs (0: just looks) for a key; true when one is queued.
  virtual bool WaitInput(int timeoutMs) = 0;
  // Takes the next key; false when none is queued.
  virtual bool TakeKey(KeyEvent& key) = 0;

  virtual void Bell() = 0;

  // Hands the terminal to a child program and takes it back afterwards.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // While the terminal is handed over: clears it and writes one line of code page 437 text in a PC text
  // attribute at its top, leaving the cursor at the start of the next line.
  virtual void ShowBanner(const std::string& text, uint8_t attribute) = 0;

  // Gives the terminal back to the user for good (exit, fatal error, signal). Safe to call twice.
  virtual void Shutdown() = 0;
};

// The console the program draws on. Start-up installs the terminal backend; tests install the headless one.
Console& ActiveConsole();
bool HasActiveConsole();
void SetActiveConsole(std::unique_ptr<Console> console);

}  // namespace platform
