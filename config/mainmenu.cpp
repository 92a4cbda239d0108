#include <cctype>

#include "config/colours.h"
#include "config/language.h"
#include "config/mainactions.h"
#include "config/startup.h"
#include "ui/helpwindow.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace config {
namespace {

bool SameLetter(char a, uint8_t b) {
  return a && std::toupper(static_cast<unsigned char>(a)) == std::toupper(b);
}

// A vertical menu of language texts whose bar covers columns barLeft..barRight.
struct TextMenu {
  int firstText, count, firstRow, barLeft, barRight;
  uint8_t backAttr, labelAttr, hotAttr, barAttr;
  bool centred = false;
  int column = 0;
  std::vector<char> hot;

  void DrawEntry(int i) {
    ui::Screen().labelAttr = labelAttr;
    ui::Screen().hotAttr = hotAttr;
    const char* text = GetLanguageText(firstText + i);
    int x = centred ? ui::CentredColumn(ui::HotTextPlain(text).size()) : column;
    hot[size_t(i)] = ui::PutHotText(x, firstRow + i, text);
  }
  void Draw() {
    hot.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) DrawEntry(i);
  }
  void Mark(int i) { ui::SetBoxAttr(barLeft, firstRow + i, barRight, firstRow + i, barAttr); }
  void Unmark(int i) {
    ui::SetBoxAttr(barLeft, firstRow + i, barRight, firstRow + i, backAttr);
    DrawEntry(i);
  }
  int HotEntry(uint8_t ch) const {
    for (int i = 0; i < count; ++i)
      if (SameLetter(hot[size_t(i)], ch)) return i;
    return -1;
  }
};

}  // namespace

bool AskQuit() {
  ui::ScreenGuard guard;
  TextMenu menu{6, 2, 11, 0, 0, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorText),
                GetColour(ColourEntry::ErrorHotText), GetColour(ColourEntry::QuitBar), true, 0, {}};
  int bar = 0;
  guard.Draw([&] {
    int w2 = LongestText(5, 7);
    int h = w2 / 2;
    int c = ui::Screen().columns / 2;
    int x1 = c - h - (w2 % 2) - 2, x2 = c + h + 3;
    ui::OpenWindow(x1, 10, x2, 13, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                   GetLanguageText(5));
    menu.barLeft = x1 + 1;
    menu.barRight = x2 - 1;
    menu.Draw();
    menu.Mark(bar);
  });
  for (;;) {
    ui::Key key = ui::ReadFullKey();
    if (key.Extended()) {
      if (key.scan == ui::scan::Up || key.scan == ui::scan::Down) {
        menu.Unmark(bar);
        bar = 1 - bar;
        menu.Mark(bar);
      } else if (key.scan == ui::scan::AltJ) {
        ui::RunShell();
      }
      continue;
    }
    if (key.ch == ui::kEsc) return false;
    if (key.ch == ui::kEnter) return bar == 0;
    int entry = menu.HotEntry(key.ch);
    if (entry == 0) return true;
    if (entry == 1) return false;
  }
}

void RunMainMenu() {
  ui::SavedScreen background = ui::SaveScreen();
  int current = 0;
  const int w = LongestText(0, 4) + 10;
  TextMenu menu{1, 4, 6, 9, w - 1, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowText),
                GetColour(ColourEntry::WindowValue), GetColour(ColourEntry::MenuBar), false, 10, {}};
  auto draw = [&] {
    ui::OpenWindow(8, 5, w, 10, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                   GetLanguageText(0));
    menu.Draw();
    menu.Mark(current);
  };
  ui::ScreenLayer layer(draw);
  for (;;) {
    draw();

    int chosen = -1;
    while (chosen < 0) {
      ui::Key key = ui::ReadFullKey();
      if (key.Extended()) {
        if (key.scan == ui::scan::Up || key.scan == ui::scan::Down) {
          menu.Unmark(current);
          current = key.scan == ui::scan::Up ? (current + 3) % 4 : (current + 1) % 4;
          menu.Mark(current);
        } else if (key.scan == ui::scan::AltJ) {
          ui::RunShell();
        } else if (key.scan == ui::scan::F1) {
          ui::ShowHelpWindow("Main menu", ui::MenuHelp({1, 2, 3, 4}, "Quit (asks first)"));
        }
        continue;
      }
      if (key.ch == ui::kEsc) {
        chosen = 3;
      } else if (key.ch == ui::kEnter) {
        chosen = current;
      } else if (int entry = menu.HotEntry(key.ch); entry >= 0) {
        chosen = entry;
      }
    }
    if (chosen != current) {
      menu.Unmark(current);
      current = chosen;
      menu.Mark(current);
    }

    switch (chosen) {
      case 0:
        OpenPacketList("");
        break;
      case 1:
        BuildRepliesWithoutMail();
        break;
      case 2:
        RunSetupProgram();
        break;
      case 3:
        if (AskQuit()) return;
        break;
    }
    ui::SavedScreen again = background;
    ui::RestoreScreen(again);
  }
}

}  // namespace config
