// The screens on display, bottom to top, each with the way it draws itself. A terminal that changes its
// size is taken at the next key wait: the screen gets the new size and every layer draws itself again in
// order, so that the windows centred or sized by the screen get their new places. The pictures that open
// dialogs saved are taken anew on the way up, so that closing a dialog puts back the new picture.
#pragma once

#include <cstddef>
#include <functional>

namespace ui {

struct SavedScreen;

class ScreenLayer {
 public:
  // On top of every layer from construction until destruction or Drop.
  ScreenLayer() : ScreenLayer(nullptr) {}
  // saved: the picture under a dialog, renewed by every rebuild (ScreenGuard).
  explicit ScreenLayer(std::function<void()> draw, SavedScreen* saved = nullptr);
  ~ScreenLayer() { Drop(); }
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

  // Everything the layer shows, for the current screen size. It must not wait for keys, and it must not
  // change what the program has selected unless the layer is on top. A dialog's layer without it keeps
  // what the dialog drew where it stood.
  void SetDraw(std::function<void()> draw) { draw_ = std::move(draw); }
  void Drop();
  // No layer above this one: it is the screen that waits for the key.
  bool OnTop() const;

 private:
  friend void RebuildScreen(int columns, int rows);
  std::function<void()> draw_;
  SavedScreen* saved_;
  bool onStack_ = false;
};

// The screen at columns x rows with every layer drawn again from the bottom, and the clock.
void RebuildScreen(int columns, int rows);
// A rebuild is drawing (a key wait then takes no new size).
bool Rebuilding();
size_t LayerCount();

}  // namespace ui
