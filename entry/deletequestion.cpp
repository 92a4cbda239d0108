#include "entry/deletequestion.h"

#include <algorithm>

#include "config/colours.h"
#include "config/language.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;

bool AskDeleteOrKeep(int title, bool escKeeps) {
  ui::ScreenGuard guard;
  const int c = ui::Screen().columns / 2;
  int chosen = 0;
  auto draw = [&] {
    const int w = std::max(config::LongestText(title, title + 2), 10) / 2 + 3;
    ui::OpenWindow(c - w, 10, c + w, 15, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                   config::GetLanguageText(title));
    for (int i = 0; i < 2; ++i) {
      const uint8_t attr = GetColour(i == chosen ? ColourEntry::DialogBar : ColourEntry::DialogHotText);
      ui::ClearBox(c - w + 1, 12 + i, c + w - 1, 12 + i, attr);
      ui::PutCentred(12 + i, config::GetLanguageText(title + 1 + i), attr);
    }
  };
  guard.Draw(draw);
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down))
      chosen = 1 - chosen;
    else if (key.Is(ui::kEnter))
      return chosen == 0;
    else if (key.Is(ui::kEsc) && escKeeps)
      return false;
    draw();
  }
}

}  // namespace entry
