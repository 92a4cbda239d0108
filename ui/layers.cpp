#include "ui/layers.h"

#include <algorithm>
#include <vector>

#include "ui/display.h"
#include "ui/screen.h"

namespace ui {
namespace {

std::vector<ScreenLayer*>& Stack() { return Display().layers.stack; }
bool& RebuildFlag() { return Display().layers.rebuilding; }

uint16_t CellOf(const SavedScreen& picture, int x, int y) {
  return picture.cells[size_t(y - 1) * size_t(picture.columns) + size_t(x - 1)];
}

// A dialog that cannot draw itself again keeps its cells where they stood: those where the picture with
// the dialog differs from the picture under it. The running clock is nobody's.
void KeepDialogCells(const SavedScreen& with, const SavedScreen& under) {
  if (with.columns != under.columns || with.rows != under.rows) return;
  const int columns = std::min(with.columns, Screen().columns), rows = std::min(with.rows, Screen().rows);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= columns; ++x) {
      const uint16_t cell = CellOf(with, x, y);
      if (cell != CellOf(under, x, y) && !IsClockCell(x, y, with.columns))
        PutChar(x, y, uint8_t(cell & 0xFF), uint8_t(cell >> 8));
    }
}

}  // namespace

ScreenLayer::ScreenLayer(std::function<void()> draw, SavedScreen* saved) : draw_(std::move(draw)), saved_(saved) {
  Stack().push_back(this);
  onStack_ = true;
}

void ScreenLayer::Drop() {
  if (!onStack_) return;
  auto& stack = Stack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  onStack_ = false;
}

bool ScreenLayer::OnTop() const { return onStack_ && !Stack().empty() && Stack().back() == this; }

bool Rebuilding() { return RebuildFlag(); }
size_t LayerCount() { return Stack().size(); }

void RebuildScreen(int columns, int rows) {
  ScreenState& s = Screen();
  const SavedScreen old = SaveScreen();
  ++s.generation;
  s.columns = columns;
  s.rows = rows;
  s.cells.assign(size_t(columns) * size_t(rows), 0x0720);
  RebuildFlag() = true;
  const std::vector<ScreenLayer*> layers = Stack();
  for (size_t i = 0; i < layers.size(); ++i) {
    ScreenLayer& layer = *layers[i];
    SavedScreen under;
    if (layer.saved_ && layer.saved_->valid) {
      under = std::move(*layer.saved_);
      *layer.saved_ = SaveScreen();
      layer.saved_->cursorColumn = under.cursorColumn;
      layer.saved_->cursorRow = under.cursorRow;
      layer.saved_->cursorShape = under.cursorShape;
    }
    if (layer.draw_) {
      layer.draw_();
    } else if (under.valid) {
      // The picture with this dialog: what the next dialog up found under it, or the screen as it was.
      const SavedScreen* with = &old;
      for (size_t j = i + 1; j < layers.size(); ++j)
        if (layers[j]->saved_ && layers[j]->saved_->valid) {
          with = layers[j]->saved_;
          break;
        }
      KeepDialogCells(*with, under);
    }
  }
  RebuildFlag() = false;
  if (s.clockAllowed) DrawClock();
}

}  // namespace ui
