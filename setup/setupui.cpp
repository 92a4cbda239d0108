#include "setup/setupui.h"

#include "config/colours.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace setup {

using config::ColourEntry;

uint8_t Colour(ColourEntry entry) { return config::GetColour(entry); }

void OpenSetupWindow(int x1, int y1, int x2, int y2, const char* title) {
  ui::OpenWindow(x1, y1, x2, y2, Colour(ColourEntry::WindowFrame), Colour(ColourEntry::WindowTitle), title);
}

ui::EditLineResult EditSetupField(int x, int y, int maxLength, int width, std::string& text, uint16_t flags) {
  ui::FormHotkeys().fieldCursor = 0;
  ui::FormHotkeys().fieldOffset = 0;
  const uint8_t attr = Colour(ColourEntry::InputField);
  return ui::EditLine(x, y, maxLength, width, text, flags, attr, attr, Colour(ColourEntry::WindowText));
}

ui::Key ReadSetupKey() {
  for (;;) {
    while (!ui::KeyPressed()) ui::Idle();
    ui::Key key = ui::ReadFullKey();
    if (!key.IsScan(ui::scan::AltJ)) return key;
    ui::RunShell();
  }
}

int Wrap(int index, int step, int count) { return ((index + step) % count + count) % count; }

void BarMenu::Draw() const {
  OpenSetupWindow(x1, y1, x2, y2, title);
  for (size_t i = 0; i < labels.size(); ++i)
    ui::PutText(column, firstRow + int(i), labels[i], Colour(ColourEntry::WindowText));
  ui::SetBoxAttr(barLeft, firstRow + current, barRight, firstRow + current, Colour(ColourEntry::MenuBar));
}

int BarMenu::Choose() {
  const int count = int(labels.size());
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.Is(ui::kEsc)) return -1;
    if (key.Is(ui::kEnter)) return current;
    if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down)) {
      const int row = firstRow + current;
      ui::SetBoxAttr(barLeft, row, barRight, row, Colour(ColourEntry::WindowText));
      current = Wrap(current, key.IsScan(ui::scan::Up) ? -1 : 1, count);
      ui::SetBoxAttr(barLeft, firstRow + current, barRight, firstRow + current, Colour(ColourEntry::MenuBar));
    }
  }
}

}  // namespace setup
