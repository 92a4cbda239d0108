#include "ui/about.h"

#include "config/colours.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace ui {

using config::ColourEntry;

void ShowAboutWindow() {
  ScreenGuard guard;
  guard.Draw([] {
    int c = Screen().columns / 2;
    OpenWindow(c - 30, 5, c + 30, 16, config::GetColour(ColourEntry::DialogFrame),
               config::GetColour(ColourEntry::DialogTitle), nullptr);
    PutCentred(7, "Corvalind/386 v1.00b", config::GetColour(ColourEntry::DialogText));
  });
  while (!KeyPressed()) Idle();
  ReadFullKey();
}

}  // namespace ui
