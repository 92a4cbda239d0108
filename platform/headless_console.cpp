#include "platform/headless_console.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/cp437.h"

namespace platform {

HeadlessConsole::HeadlessConsole(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(size_t(columns) * rows, 0x0720) {}

void HeadlessConsole::PushKey(uint8_t ch) { queue_.push_back({Entry::Key, {ch, 0}}); }
void HeadlessConsole::PushExtended(uint8_t scan) { queue_.push_back({Entry::Key, {0, scan}}); }
void HeadlessConsole::PushText(std::string_view text) {
  for (char c : text) PushKey(uint8_t(c));
}
void HeadlessConsole::PushIdleSeconds(int n) {
  for (int i = 0; i < n; ++i) queue_.push_back({Entry::Idle, {}});
}
void HeadlessConsole::PushResize(int columns, int rows) { queue_.push_back({Entry::Resize, {}, columns, rows}); }

void HeadlessConsole::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  cells_.assign(size_t(columns) * rows, 0x0720);
  resized_ = true;
}

bool HeadlessConsole::TakeResized() {
  bool was = resized_;
  resized_ = false;
  return was;
}

void HeadlessConsole::Present(const uint16_t* cells, int columns, int rows, const CursorState& cursor) {
  // As on a terminal: cells outside the console are left out, console cells outside the screen are blank.
  cells_.assign(size_t(columns_) * rows_, 0x0720);
  for (int y = 0; y < std::min(rows, rows_); ++y)
    for (int x = 0; x < std::min(columns, columns_); ++x)
      cells_[size_t(y) * columns_ + x] = cells[size_t(y) * columns + x];
  cursor_ = cursor;
}

bool HeadlessConsole::WaitInput(int timeoutMs) {
  if (queue_.empty()) throw KeysExhausted{};
  if (queue_.front().kind == Entry::Resize) {
    Resize(queue_.front().columns, queue_.front().rows);
    queue_.pop_front();
    return false;
  }
  if (queue_.front().kind == Entry::Idle) {
    // Only a real wait lets an idle second pass; a look at the keyboard does not.
    if (timeoutMs <= 0) return false;
    queue_.pop_front();
    if (FakeClockActive()) AdvanceFakeClock(100);
    return false;
  }
  return true;
}

bool HeadlessConsole::TakeKey(KeyEvent& key) {
  if (queue_.empty() || queue_.front().kind != Entry::Key) return false;
  key = queue_.front().key;
  queue_.pop_front();
  if (recording_) screens_.push_back(Dump());
  return true;
}

bool HeadlessConsole::SawText(std::string_view text) const {
  for (const auto& screen : screens_)
    if (screen.find(text) != std::string::npos) return true;
  return false;
}

uint8_t HeadlessConsole::CharAt(int x, int y) const {
  return uint8_t(cells_[size_t(y - 1) * columns_ + (x - 1)] & 0xFF);
}
uint8_t HeadlessConsole::AttrAt(int x, int y) const {
  return uint8_t(cells_[size_t(y - 1) * columns_ + (x - 1)] >> 8);
}

std::string HeadlessConsole::Row(int y) const {
  std::string out;
  for (int x = 1; x <= columns_; ++x) AppendUtf8(out, Cp437ToUnicode(CharAt(x, y)));
  return out;
}

std::string HeadlessConsole::Dump(bool withAttributes) const {
  std::string out;
  for (int y = 1; y <= rows_; ++y) {
    out += Row(y);
    out += '\n';
    if (withAttributes) {
      static const char hex[] = "0123456789ABCDEF";
      for (int x = 1; x <= columns_; ++x) {
        out += hex[AttrAt(x, y) >> 4];
        out += hex[AttrAt(x, y) & 15];
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace platform
