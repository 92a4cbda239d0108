// A small ANSI terminal on the screen of cells, for the files boards draw with escape sequences
// (bulletins, new-files lists, messages in the reader's ANSI view): colours, cursor movement, clearing,
// and a "more" prompt at each screenful. A text without escape codes shows as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The numbers of a collected sequence ("1;34" gives 1, 34): at most 50, a leading "=" or "?" of a piece
// skipped, a piece that is no number left out.
std::vector<int> AnsiNumbers(std::string_view parameters);
// The attribute after an "m" sequence with these numbers. No numbers resets it, as terminals do.
uint8_t ApplyAnsiColours(uint8_t attribute, const std::vector<int>& numbers);

class AnsiTerminal {
 public:
  static constexpr size_t kSequenceSize = 256;
  static constexpr int kWidth = 80;

  AnsiTerminal() { Reset(); }
  // The state for a new file; rows of the screen.
  void Reset();
  // Interprets one character; false when the user pressed Esc at the "more" prompt.
  bool PutChar(uint8_t ch);

  uint8_t attribute() const { return attribute_; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void RunSequence(uint8_t final);
  void LineFeed();
  bool MorePrompt();

  bool inEscape_ = false;
  std::string sequence_;
  bool overlong_ = false;  // the sequence outgrew its buffer: it is dropped whole
  uint8_t attribute_ = 7;
  bool wrap_ = true;
  bool lineFed_ = false;
  int row_ = 1, column_ = 1;
  int rows_ = 25;
  int linesSincePause_ = 24;
  int savedRow_ = 1, savedColumn_ = 1;
  bool crPending_ = false;
};

// Shows a file full-screen through the terminal, with the "more" prompt and, at its end, the prompt to
// press a key; the screen is restored afterwards. A file ends at its first 0x1A (what follows, such as a
// SAUCE record, is not shown). False when the file cannot be opened.
bool ViewAnsiFile(const std::string& path);
// The same for a text in memory.
void ViewAnsiText(std::string_view text);

// Draws one line of a list at the given row from column 1, interpreting colour sequences (and "C",
// cursor forward); other sequences are ignored and what passes the screen's width is not drawn. Returns
// the attribute in force at its end, which the next line starts with.
uint8_t AnsiLine(std::string_view text, uint8_t attribute, int row);

}  // namespace ui
