#include "ui/ansiterminal.h"

#include <algorithm>

#include "config/language.h"
#include "platform/files.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace ui {

namespace {

// ANSI colour n is PC colour kPcColour[n]: the red and blue bits trade places.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t kPromptRowAttr = 16, kPromptTextAttr = 31;
constexpr size_t kMostNumbers = 50;

bool Collects(uint8_t ch) { return (ch >= '0' && ch <= '9') || ch == '?' || ch == ';' || ch == '='; }

void PromptRow(int text) {
  const ScreenState& s = Screen();
  ClearBox(1, s.rows, s.columns, s.rows, kPromptRowAttr);
  PutCentred(s.rows, config::GetLanguageText(text), kPromptTextAttr);
}

}  // namespace

std::vector<int> AnsiNumbers(std::string_view parameters) {
  std::vector<int> numbers;
  size_t at = 0;
  while (at <= parameters.size() && numbers.size() < kMostNumbers) {
    size_t end = parameters.find(';', at);
    if (end == std::string_view::npos) end = parameters.size();
    std::string_view piece = parameters.substr(at, end - at);
    if (!piece.empty() && (piece[0] == '=' || piece[0] == '?')) piece.remove_prefix(1);
    if (!piece.empty() && piece.size() <= 5 &&
        std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
      numbers.push_back(std::stoi(std::string(piece)));
    at = end + 1;
  }
  return numbers;
}

uint8_t ApplyAnsiColours(uint8_t attribute, const std::vector<int>& numbers) {
  if (numbers.empty()) return 7;
  for (int n : numbers) {
    if (n == 0) attribute = 7;
    else if (n == 1) attribute |= 0x08;
    else if (n == 5) attribute |= 0x80;
    else if (n == 7) attribute = 0x70;
    else if (n == 8) attribute = 0;
    else if (n >= 30 && n <= 37) attribute = uint8_t((attribute & ~0x07) | kPcColour[n - 30]);
    else if (n >= 40 && n <= 47) attribute = uint8_t((attribute & ~0x70) | (kPcColour[n - 40] << 4));
  }
  return attribute;
}

void AnsiTerminal::Reset() {
  inEscape_ = false;
  sequence_.clear();
  overlong_ = false;
  attribute_ = 7;
  wrap_ = true;
  lineFed_ = false;
  row_ = column_ = 1;
  rows_ = Screen().rows;
  linesSincePause_ = rows_ - 1;
  savedRow_ = savedColumn_ = 1;
  crPending_ = false;
}

void AnsiTerminal::LineFeed() {
  if (row_ < rows_) {
    ++row_;
  } else {
    ScrollBoxUp(1, 1, kWidth, rows_);
    ClearBox(1, rows_, kWidth, rows_, attribute_);
  }
  lineFed_ = true;
}

bool AnsiTerminal::MorePrompt() {
  PromptRow(211);
  const Key key = ReadFullKey();
  if (key.Is(kEsc)) return false;
  ClearBox(1, rows_, Screen().columns, rows_, 7);
  ClearBox(1, rows_, kWidth, rows_, attribute_);
  linesSincePause_ = 1;
  return true;
}

void AnsiTerminal::RunSequence(uint8_t final) {
  const std::vector<int> numbers = AnsiNumbers(std::string_view(sequence_).substr(1));
  const int n = numbers.empty() ? 1 : numbers[0];
  switch (final) {
    case 'A': row_ = std::max(1, row_ - n); break;
    case 'B':
      if (row_ < rows_) row_ = std::min(rows_, row_ + n);
      lineFed_ = true;
      break;
    case 'C': column_ = std::min(kWidth, column_ + n); break;
    case 'D': column_ = std::max(1, column_ - n); break;
    case 'H':
    case 'f':
      row_ = numbers.empty() ? 1 : numbers[0];
      column_ = numbers.size() >= 2 ? numbers[1] : 1;
      column_ = std::clamp(column_, 1, kWidth);
      row_ = std::clamp(row_, 1, rows_);
      break;
    case 'J':
      if (numbers.size() == 1 && numbers[0] == 2) {
        row_ = column_ = 1;
        ClearBox(1, 1, Screen().columns, rows_, attribute_);
      }
      break;
    case 'K':
      if (column_ < kWidth) ClearBox(column_, row_, kWidth, row_, attribute_);
      break;
    case 'h':
      if (numbers.size() == 1 && numbers[0] == 7) wrap_ = true;
      break;
    case 'l':
      if (numbers.size() == 1 && numbers[0] == 7) wrap_ = false;
      break;
    case 'm': attribute_ = ApplyAnsiColours(attribute_, numbers); break;
    case 's':
      savedColumn_ = column_;
      savedRow_ = row_;
      break;
    case 'u':
      column_ = savedColumn_;
      row_ = savedRow_;
      break;
    default: break;
  }
}

bool AnsiTerminal::PutChar(uint8_t ch) {
  if (crPending_) {
    crPending_ = false;
    if (ch != '\n') LineFeed();
  }
  if (inEscape_) {
    if (sequence_.empty() && !overlong_) {
      if (ch != '[') {
        inEscape_ = false;
        return true;
      }
      sequence_ += char(ch);
      return true;
    }
    if (Collects(ch)) {
      if (sequence_.size() < kSequenceSize) sequence_ += char(ch);
      else overlong_ = true;
      return true;
    }
    if (!overlong_) RunSequence(ch);
    inEscape_ = false;
    return true;
  }
  switch (ch) {
    case 8:
      if (column_ > 1) --column_;
      return true;
    case '\r':
      crPending_ = true;
      column_ = 1;
      return true;
    case 27:
      inEscape_ = true;
      sequence_.clear();
      overlong_ = false;
      return true;
    case '\n': LineFeed(); return true;
    default: break;
  }
  if (lineFed_) {
    lineFed_ = false;
    if (row_ == rows_) {
      if (linesSincePause_ < rows_ - 1) ++linesSincePause_;
      else if (!MorePrompt()) return false;
    }
  }
  ui::PutChar(column_, row_, ch, attribute_);
  if (column_ < kWidth) {
    ++column_;
  } else if (wrap_) {
    column_ = 1;
    LineFeed();
  }
  return true;
}

namespace {

// Runs the terminal over the bytes a source gives (-1 at its end), up to the first 0x1A.
template <class Source>
void ShowThrough(Source next) {
  ScreenGuard guard;
  const bool clock = Screen().clockAllowed;
  Screen().clockAllowed = false;
  ClearBox(1, 1, Screen().columns, Screen().rows, 7);
  HideCursor();
  AnsiTerminal terminal;
  bool finished = true;
  for (int ch; (ch = next()) >= 0;) {
    if (ch == 0x1A) break;
    if (!terminal.PutChar(uint8_t(ch))) {
      finished = false;
      break;
    }
  }
  if (finished) {
    PromptRow(212);
    ReadFullKey();
  }
  Screen().clockAllowed = clock;
}

}  // namespace

bool ViewAnsiFile(const std::string& path) {
  platform::File in;
  if (!in.Open(path, "rb")) return false;
  char block[512];
  size_t have = 0, at = 0;
  ShowThrough([&]() -> int {
    if (at == have) {
      have = in.Read(block, sizeof block);
      at = 0;
      if (have == 0) return -1;
    }
    return uint8_t(block[at++]);
  });
  return true;
}

void ViewAnsiText(std::string_view text) {
  size_t at = 0;
  ShowThrough([&]() -> int { return at < text.size() ? uint8_t(text[at++]) : -1; });
}

uint8_t AnsiLine(std::string_view text, uint8_t attribute, int row) {
  const int width = Screen().columns;
  int column = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = uint8_t(text[i]);
    if (ch != 27) {
      if (column <= width) PutChar(column, row, ch, attribute);
      ++column;
      continue;
    }
    if (i + 1 >= text.size() || text[i + 1] != '[') {
      ++i;  // the character after ESC ends the sequence and is dropped
      continue;
    }
    size_t end = i + 2;
    while (end < text.size() && Collects(uint8_t(text[end]))) ++end;
    if (end >= text.size()) break;
    const std::vector<int> numbers = AnsiNumbers(text.substr(i + 2, end - i - 2));
    if (text[end] == 'm') attribute = ApplyAnsiColours(attribute, numbers);
    else if (text[end] == 'C') column = std::min(width, column + (numbers.empty() ? 1 : numbers[0]));
    i = end;
  }
  return attribute;
}

}  // namespace ui
