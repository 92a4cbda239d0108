// The text area of the reader: rows 7 to the last row, one display line per row coloured by its kind,
// justified when the user asks for it, with emphasis words and a scroll bar in the last column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/colourentry.h"

namespace reader {

inline constexpr int kFirstTextRow = 7;

// Lines the text area holds on a screen of rows rows.
inline uint32_t VisibleLines(int rows) { return uint32_t(rows - 6); }

// One cell of the scroll bar column: its character and colour entry.
struct ScrollBarCell {
  uint8_t character;
  config::ColourEntry colourEntry;
};
// The column from row 7 to the last row for a text of lineCount lines scrolled by firstLine; blanks when
// the bar is switched off or the text fits.
std::vector<ScrollBarCell> ScrollBarColumn(int rows, uint32_t firstLine, uint32_t lineCount, bool enabled);

// A line widened to width by spreading blanks over the gaps between words; unchanged when there are no
// gaps or every gap would have to grow by two blanks or more.
std::string JustifyLine(std::string_view line, uint32_t width);

// Attributes for the text: attr everywhere except the inner text of *bold*, _underlined_ and /italic/
// words, which get the colour entries of those three.
std::vector<uint8_t> EmphasisAttributes(std::string_view text, uint8_t attr);
// Draws the text at (x, y) with its emphasis words.
void EmphasisWords(int x, int y, std::string_view text, uint8_t attr);

// Draws display line n (1-based) of the loaded text on a screen row of the text area.
void DrawTextRow(int row, uint32_t line);
// Draws the whole text area from the reader's first line on, and the scroll bar.
void DrawTextArea();
void DrawScrollBar();

}  // namespace reader
