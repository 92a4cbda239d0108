// The screen state object of the toolkit: the screen of cells, the key reader, the hot letters of the
// dialog on screen and the layers on display. Screen, FormHotkeys and the layer functions reach their part.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/input.h"
#include "ui/layers.h"
#include "ui/screen.h"

namespace ui {

// An extended key whose scan code waits for the next ReadKey.
struct KeyReaderState {
  uint8_t pendingScan = 0;
  bool hasPending = false;
};

struct LayerState {
  std::vector<ScreenLayer*> stack;  // bottom to top
  bool rebuilding = false;
};

struct DisplayState {
  ScreenState screen;
  KeyReaderState keyReader;
  FormHotkeysState hotkeys;
  LayerState layers;
};

DisplayState& Display();
// An 80 x 25 screen of blanks, no key waiting, no dialog and no layer.
void ResetDisplay();

}  // namespace ui
