// How message texts are laid out: the reader's two toggles and the width lines wrap to. The model never
// draws, so whoever shows the text hands the screen width in here.
#pragma once

namespace model {

struct TextDisplayOptions {
  bool showHiddenLines = false;  // control, SEEN-BY and header lines stay in the text
  bool rot13Display = false;     // letters are shown rotated by 13 places
  int screenColumns = 80;        // lines never grow past this width (less one column)
};
TextDisplayOptions& TextOptions();

}  // namespace model
