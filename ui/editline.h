// The one-line field editor of every input field and dialog.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

enum EditFlags : uint16_t {
  kEditUpperCase = 0x01,
  kEditDigitsOnly = 0x02,
  kEditNoMarkers = 0x04,
  kEditNavigation = 0x08,
  kEditHex = 0x10,
  kEditPassword = 0x20,
  kEditAllowMinus = 0x40,
  kEditFormMode = 0x80,
  kEditKeepTextOnExit = 0x100,
};

enum EditLineResult : uint8_t {
  kEditEnter = 0,  // also after a hot letter in form mode (the pending letter is set)
  kEditDown = 1,   // Down or Tab
  kEditUp = 2,
  kEditF10 = 3,
  kEditF5 = 4,
  kEditEsc = 5,
};

// Edits text (at most 255 characters, maxLength <= 255) in a field of width columns at (x, y). The
// edited text is copied back on every exit, Esc included.
EditLineResult EditLine(int x, int y, int maxLength, int width, std::string& text, uint16_t flags,
                        uint8_t textAttr, uint8_t fillAttr, uint8_t arrowAttr);

}  // namespace ui
