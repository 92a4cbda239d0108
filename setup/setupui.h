// What the setup screens share: their colours, the field editor entered afresh, the vertical menus with a
// bar, and the key loop's shell key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/colourentry.h"
#include "ui/editline.h"
#include "ui/input.h"

namespace setup {

uint8_t Colour(config::ColourEntry entry);
// A window in the setup colours (frame entry 3, title entry 4).
void OpenSetupWindow(int x1, int y1, int x2, int y2, const char* title);

// EditLine with the form's field cursor and offset reset, in the colour of a field being edited.
ui::EditLineResult EditSetupField(int x, int y, int maxLength, int width, std::string& text, uint16_t flags);

// The next key, with the idle work while none is waiting; Alt-J runs the shell and is not returned.
ui::Key ReadSetupKey();

// Wraps index by step over 0..count-1.
int Wrap(int index, int step, int count);

// A vertical menu: labels at column from firstRow on, a bar over barLeft..barRight.
struct BarMenu {
  const char* title;
  int x1, y1, x2, y2;
  int column, firstRow, barLeft, barRight;
  std::vector<const char*> labels;
  int current = 0;

  void Draw() const;
  // The entry chosen with Enter (0-based), or -1 after Esc.
  int Choose();
};

}  // namespace setup
