// The screen of cells and every drawing operation. Nothing here talks to the terminal: the cells are
// presented by the console whenever the program waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "ui/layers.h"

namespace ui {

struct ScreenState {
  int columns = 80;
  int rows = 25;
  int cellHeight = 16;
  int cursorColumn = 1;
  int cursorRow = 1;
  platform::CursorShape cursorShape = platform::CursorShape::Hidden;
  std::vector<uint16_t> cells = std::vector<uint16_t>(80 * 25, 0x0720);  // low byte CP437, high attribute
  bool clockAllowed = false;
  uint8_t clockAttr = 0x07;
  int lastSecond = 0, lastHour = 0, lastDay = 0;
  int screenSaverCountdown = 0;
  // The two attributes PutHotText draws with; the owner of a menu sets them before drawing.
  uint8_t labelAttr = 0x07;
  uint8_t hotAttr = 0x0F;
  // Counts the rebuilds for new terminal sizes: a picture saved before the last one is of another layout.
  int generation = 0;
};

// The smallest terminal the screens are drawn for; a smaller one shows a notice until it grows again.
inline constexpr int kMinColumns = 80, kMinRows = 25;

ScreenState& Screen();
// A fresh screen of the given size (start-up, resize, tests).
void ResetScreen(int columns, int rows);
// Copies the cells to the console (done by every key wait); a terminal below the smallest size gets the
// notice that says so instead.
void PresentScreen();
// The terminal is at least kMinColumns x kMinRows.
bool ConsoleFits();
// Takes a new terminal size at a key wait: every layer draws itself again at that size (ui/layers.h).
void ApplyConsoleSize();

inline constexpr uint8_t kFrameTopLeft = 218, kFrameBottomLeft = 192, kFrameTopRight = 191,
                         kFrameBottomRight = 217, kFrameVertical = 179, kFrameHorizontal = 196;

void SetCursor(int x, int y);
void PutText(int x, int y, std::string_view text, uint8_t attr);
void PutChar(int x, int y, uint8_t ch, uint8_t attr);
// Prepared character/attribute pairs (byteCount bytes).
void PutCells(int x, int y, const uint8_t* cells, size_t byteCount);
void PutCentred(int y, std::string_view text, uint8_t attr);
int CentredColumn(size_t length);
void ClearScreen();
void ClearBox(int x1, int y1, int x2, int y2, uint8_t attr);
void SetBoxAttr(int x1, int y1, int x2, int y2, uint8_t attr);
void SetCellAttr(int x, int y, uint8_t attr);
std::vector<uint8_t> ReadRowAttrs(int x1, int x2, int y);
uint8_t CellChar(int x, int y);
uint8_t CellAttr(int x, int y);
void DrawFrame(int x1, int y1, int x2, int y2, uint8_t attr);
// Frame, cleared interior, shadow, and the title as " title " centred on the top row (none when null).
void OpenWindow(int x1, int y1, int x2, int y2, uint8_t frameAttr, uint8_t titleAttr, const char* title);
void DrawSeparator(int x1, int x2, int y, uint8_t attr);
void DrawHLine(int x1, int x2, int y, uint8_t attr);
void ScrollBoxUp(int x1, int y1, int x2, int y2);
void ScrollBoxDown(int x1, int y1, int x2, int y2);
// A menu label with "~" before its hot letter. Returns the hot character (0 when none) and its position.
char PutHotText(int x, int y, std::string_view text, int* hotColumn = nullptr);
// The label as shown (without the "~").
std::string HotTextPlain(std::string_view text);

void HideCursor();
void SetCursorShape(platform::CursorShape shape);
platform::CursorShape GetCursorShape();

// The whole screen with the cursor, taken by a dialog on entry and put back on every way out.
struct SavedScreen {
  int cursorColumn = 1, cursorRow = 1;
  platform::CursorShape cursorShape = platform::CursorShape::Hidden;
  int columns = 0, rows = 0;
  std::vector<uint16_t> cells;
  int generation = 0;
  bool valid = false;
};
SavedScreen SaveScreen();
// A picture saved before the terminal changed its size is not copied back: the layers draw what lies
// under it now.
void RestoreScreen(SavedScreen& saved);

// Saves on construction and restores on destruction, unless restored earlier. In between the dialog is a
// layer of the screen: Redraw tells how it draws itself at a new terminal size; without it, a new size
// keeps the dialog's cells where they stood.
class ScreenGuard {
 public:
  ScreenGuard() : saved_(SaveScreen()), layer_(nullptr, &saved_) {}
  ~ScreenGuard() { Restore(); }
  ScreenGuard(const ScreenGuard&) = delete;
  ScreenGuard& operator=(const ScreenGuard&) = delete;
  void Redraw(std::function<void()> draw) { layer_.SetDraw(std::move(draw)); }
  // Draws the dialog now, and again at every new terminal size.
  void Draw(std::function<void()> draw) {
    draw();
    Redraw(std::move(draw));
  }
  bool OnTop() const { return layer_.OnTop(); }
  void Restore() {
    layer_.Drop();
    if (saved_.valid) RestoreScreen(saved_);
  }

 private:
  SavedScreen saved_;
  ScreenLayer layer_;
};

// The cells of row 1 the clock and the date take on a screen that wide (while the clock is shown).
bool IsClockCell(int x, int y, int columns);

// Clock on row 1, and the idle work of every key wait (clock, screen saver, sleeping).
void DrawClock();
void Idle();

}  // namespace ui
