#include "ui/about.h"

#include "config/colours.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace ui {

void ShowAboutWindow() {
  ScreenGuard guard;
  guard.Draw([] {
    int c = Screen().columns / 2;
    OpenWindow(c - 30, 5, c + 30, 16, config::GetColour(40), config::GetColour(41), nullptr);
    PutCentred(7, "Corvalind/386 v1.00b", config::GetColour(42));
  });
  while (!KeyPressed()) Idle();
  ReadFullKey();
}

}  // namespace ui
