#include "ui/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/configrecord.h"
#include "platform/clock.h"
#include "ui/display.h"
#include "ui/input.h"

namespace ui {

ScreenState& Screen() { return Display().screen; }

void ResetScreen(int columns, int rows) {
  ScreenState& s = Screen();
  s.columns = columns;
  s.rows = rows;
  s.cells.assign(size_t(columns) * rows, 0x0720);
}

namespace {
// The whole terminal blank but for the notice, centred, its phrases wrapped to the width.
std::vector<uint16_t> TooSmallNotice(int columns, int rows) {
  const std::string phrases[] = {
      "The terminal has", std::to_string(columns) + " x " + std::to_string(rows) + " characters;",
      "Corvalind/386 needs", "at least " + std::to_string(kMinColumns) + " x " + std::to_string(kMinRows) + "."};
  std::vector<std::string> lines(1);
  for (const std::string& phrase : phrases) {
    if (!lines.back().empty() && int(lines.back().size() + 1 + phrase.size()) > columns) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + phrase;
  }
  std::vector<uint16_t> cells(size_t(columns) * size_t(rows), 0x0720);
  const int first = std::max(0, (rows - int(lines.size())) / 2);
  for (int i = 0; i < int(lines.size()) && first + i < rows; ++i) {
    const std::string& line = lines[size_t(i)];
    const int x = std::max(0, (columns - int(line.size())) / 2);
    for (int k = 0; k < int(line.size()) && x + k < columns; ++k)
      cells[size_t(first + i) * size_t(columns) + size_t(x + k)] = uint16_t(uint8_t(line[size_t(k)]) | 0x0700);
  }
  return cells;
}
}  // namespace

bool ConsoleFits() {
  const platform::Console& console = platform::ActiveConsole();
  return console.Columns() >= kMinColumns && console.Rows() >= kMinRows;
}

void PresentScreen() {
  ScreenState& s = Screen();
  platform::Console& console = platform::ActiveConsole();
  if (!ConsoleFits()) {
    const int columns = std::max(console.Columns(), 1), rows = std::max(console.Rows(), 1);
    console.Present(TooSmallNotice(columns, rows).data(), columns, rows, platform::CursorState{});
    return;
  }
  platform::CursorState cursor{s.cursorColumn, s.cursorRow, s.cursorShape};
  console.Present(s.cells.data(), s.columns, s.rows, cursor);
}

void ApplyConsoleSize() {
  if (Rebuilding()) return;
  platform::Console& console = platform::ActiveConsole();
  if (!console.TakeResized() || !ConsoleFits()) return;
  ScreenState& s = Screen();
  if (console.Columns() == s.columns && console.Rows() == s.rows) return;
  RebuildScreen(console.Columns(), console.Rows());
}

namespace {
// Cells outside the screen are dropped: a caller's arithmetic never writes outside the buffer.
inline uint16_t* Cell(int x, int y) {
  ScreenState& s = Screen();
  if (x < 1 || y < 1 || x > s.columns || y > s.rows) return nullptr;
  return &s.cells[size_t(y - 1) * s.columns + (x - 1)];
}
inline void Put(int x, int y, uint8_t ch, uint8_t attr) {
  if (uint16_t* c = Cell(x, y)) *c = uint16_t(ch | (attr << 8));
}
}  // namespace

void SetCursor(int x, int y) {
  Screen().cursorColumn = x;
  Screen().cursorRow = y;
}

void PutText(int x, int y, std::string_view text, uint8_t attr) {
  // Text past the end of a row goes on at the start of the next, as in video memory.
  ScreenState& s = Screen();
  long index = long(y - 1) * s.columns + (x - 1);
  for (unsigned char ch : text) {
    if (index >= 0 && size_t(index) < s.cells.size()) s.cells[size_t(index)] = uint16_t(ch | (attr << 8));
    ++index;
  }
}

void PutChar(int x, int y, uint8_t ch, uint8_t attr) { Put(x, y, ch, attr); }

void PutCells(int x, int y, const uint8_t* cells, size_t byteCount) {
  ScreenState& s = Screen();
  long index = long(y - 1) * s.columns + (x - 1);
  for (size_t i = 0; i + 1 < byteCount; i += 2, ++index)
    if (index >= 0 && size_t(index) < s.cells.size()) s.cells[size_t(index)] = uint16_t(cells[i] | (cells[i + 1] << 8));
}

int CentredColumn(size_t length) { return ((Screen().columns - int(length)) >> 1) + 1; }

void PutCentred(int y, std::string_view text, uint8_t attr) { PutText(CentredColumn(text.size()), y, text, attr); }

void ClearScreen() {
  std::fill(Screen().cells.begin(), Screen().cells.end(), uint16_t(0x0720));
  SetCursor(1, 1);
}

void ClearBox(int x1, int y1, int x2, int y2, uint8_t attr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put(x, y, ' ', attr);
}

void SetBoxAttr(int x1, int y1, int x2, int y2, uint8_t attr) {
  x2 = std::min(x2, Screen().columns);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (uint16_t* c = Cell(x, y)) *c = uint16_t((*c & 0xFF) | (attr << 8));
}

void SetCellAttr(int x, int y, uint8_t attr) {
  if (uint16_t* c = Cell(x, y)) *c = uint16_t((*c & 0xFF) | (attr << 8));
}

std::vector<uint8_t> ReadRowAttrs(int x1, int x2, int y) {
  std::vector<uint8_t> attrs;
  for (int x = x1; x <= x2; ++x) attrs.push_back(CellAttr(x, y));
  return attrs;
}

uint8_t CellChar(int x, int y) {
  const uint16_t* c = Cell(x, y);
  return c ? uint8_t(*c & 0xFF) : 0;
}
uint8_t CellAttr(int x, int y) {
  const uint16_t* c = Cell(x, y);
  return c ? uint8_t(*c >> 8) : 0;
}

void DrawFrame(int x1, int y1, int x2, int y2, uint8_t attr) {
  if (x2 <= x1) return;
  Put(x1, y1, kFrameTopLeft, attr);
  Put(x2, y1, kFrameTopRight, attr);
  Put(x1, y2, kFrameBottomLeft, attr);
  Put(x2, y2, kFrameBottomRight, attr);
  for (int x = x1 + 1; x < x2; ++x) {
    Put(x, y1, kFrameHorizontal, attr);
    Put(x, y2, kFrameHorizontal, attr);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Put(x1, y, kFrameVertical, attr);
    Put(x2, y, kFrameVertical, attr);
  }
}

void OpenWindow(int x1, int y1, int x2, int y2, uint8_t frameAttr, uint8_t titleAttr, const char* title) {
  DrawFrame(x1, y1, x2, y2, frameAttr);
  ClearBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, frameAttr);
  ScreenState& s = Screen();
  if (y2 + 1 <= s.rows) SetBoxAttr(x1 + 2, y2 + 1, x2 + 2, y2 + 1, 8);
  if (x2 + 1 <= s.columns) SetBoxAttr(x2 + 1, y1 + 1, x2 + 2, y2, 8);
  if (title) {
    std::string text = std::string(" ") + title + " ";
    PutText(x1 + 1 + ((x2 - x1 - int(text.size())) >> 1), y1, text, titleAttr);
  }
}

void DrawSeparator(int x1, int x2, int y, uint8_t attr) {
  if (x1 >= x2) return;
  Put(x1, y, 195, attr);
  for (int x = x1 + 1; x < x2; ++x) Put(x, y, kFrameHorizontal, attr);
  Put(x2, y, 180, attr);
}

void DrawHLine(int x1, int x2, int y, uint8_t attr) {
  for (int x = x1; x <= x2; ++x) Put(x, y, kFrameHorizontal, attr);
}

void ScrollBoxUp(int x1, int y1, int x2, int y2) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      uint16_t* to = Cell(x, y);
      const uint16_t* from = Cell(x, y + 1);
      if (to && from) *to = *from;
    }
}

void ScrollBoxDown(int x1, int y1, int x2, int y2) {
  for (int y = y2; y > y1; --y)
    for (int x = x1; x <= x2; ++x) {
      uint16_t* to = Cell(x, y);
      const uint16_t* from = Cell(x, y - 1);
      if (to && from) *to = *from;
    }
}

char PutHotText(int x, int y, std::string_view text, int* hotColumn) {
  ScreenState& s = Screen();
  char hot = 0;
  int column = 0;
  int position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size()) {
      ++i;
      hot = text[i];
      column = position + 1;
      Put(x + position, y, uint8_t(text[i]), s.hotAttr);
    } else if (text[i] == '~') {
      continue;
    } else {
      Put(x + position, y, uint8_t(text[i]), s.labelAttr);
    }
    ++position;
  }
  if (hotColumn) *hotColumn = column;
  return hot;
}

std::string HotTextPlain(std::string_view text) {
  std::string plain;
  for (char c : text)
    if (c != '~') plain += c;
  return plain;
}

void HideCursor() { Screen().cursorShape = platform::CursorShape::Hidden; }
void SetCursorShape(platform::CursorShape shape) { Screen().cursorShape = shape; }
platform::CursorShape GetCursorShape() { return Screen().cursorShape; }

SavedScreen SaveScreen() {
  ScreenState& s = Screen();
  SavedScreen saved;
  saved.cursorColumn = s.cursorColumn;
  saved.cursorRow = s.cursorRow;
  saved.cursorShape = s.cursorShape;
  saved.columns = s.columns;
  saved.rows = s.rows;
  saved.cells = s.cells;
  saved.generation = s.generation;
  saved.valid = true;
  return saved;
}

void RestoreScreen(SavedScreen& saved) {
  if (!saved.valid) return;
  ScreenState& s = Screen();
  if (saved.generation == s.generation && saved.columns == s.columns && saved.rows == s.rows)
    s.cells = saved.cells;
  else
    RebuildScreen(s.columns, s.rows);
  s.cursorColumn = saved.cursorColumn;
  s.cursorRow = saved.cursorRow;
  s.cursorShape = saved.cursorShape;
  saved.cells.clear();
  saved.cells.shrink_to_fit();
  saved.valid = false;
  if (s.clockAllowed) DrawClock();
}

namespace {
void DrawTime(const std::tm& tm) {
  char text[32];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d ", tm.tm_hour, tm.tm_min, tm.tm_sec);
  PutText(Screen().columns - 10, 1, text, Screen().clockAttr);
}
void DrawDate(const std::tm& tm) {
  char text[32];
  std::snprintf(text, sizeof text, " %02d-%02d-%02d ", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  PutText(2, 1, text, Screen().clockAttr);
}
bool ClockShown() { return (config::Cfg().miscFlags & config::kShowDateTime) != 0; }
}  // namespace

bool IsClockCell(int x, int y, int columns) {
  return y == 1 && ClockShown() && ((x >= 2 && x <= 11) || (x >= columns - 10 && x <= columns - 1));
}

void DrawClock() {
  if (!ClockShown()) return;
  std::tm tm = platform::BreakDown(platform::Now());
  DrawTime(tm);
  DrawDate(tm);
}

void Idle() {
  ScreenState& s = Screen();
  if (s.clockAllowed && ClockShown()) {
    std::tm tm = platform::BreakDown(platform::Now());
    if (tm.tm_sec != s.lastSecond) {
      s.lastSecond = tm.tm_sec;
      DrawTime(tm);
      if (tm.tm_hour != s.lastHour) {
        s.lastHour = tm.tm_hour;
        if (tm.tm_mday != s.lastDay) {
          DrawDate(tm);
          s.lastDay = tm.tm_mday;
        }
      }
      if (--s.screenSaverCountdown == 0) {
        ScreenGuard saved;
        auto blank = [] { ClearBox(1, 1, Screen().columns, Screen().rows, 7); };
        saved.Redraw(blank);
        blank();
        s.clockAllowed = false;
        HideCursor();
        if (ReadKey() == 0) ReadKey();
        s.clockAllowed = true;
      }
      SetCursor(s.cursorColumn, s.cursorRow);
    }
  }
  // No multitasker to feed: sleep until a key comes or the next clock second is due.
  PresentScreen();
  platform::ActiveConsole().WaitInput(int(1000 - (platform::Ticks() % 100) * 10));
}

}  // namespace ui
