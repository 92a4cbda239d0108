#include "packets/textmenu.h"

#include <cctype>

#include "config/colours.h"
#include "config/language.h"
#include "ui/input.h"
#include "ui/helpwindow.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {

void TextMenu::DrawEntry(int i) {
  ui::Screen().labelAttr = labelAttr;
  ui::Screen().hotAttr = hotAttr;
  const char* text = config::GetLanguageText(texts[size_t(i)]);
  int x = column ? column : ui::CentredColumn(ui::HotTextPlain(text).size());
  if (hot.size() != texts.size()) hot.assign(texts.size(), 0);
  hot[size_t(i)] = ui::PutHotText(x, firstRow + i, text);
}

void TextMenu::Draw() {
  hot.assign(texts.size(), 0);
  for (int i = 0; i < Count(); ++i) DrawEntry(i);
}

void TextMenu::Mark(int i) { ui::SetBoxAttr(barLeft, firstRow + i, barRight, firstRow + i, barAttr); }

void TextMenu::Unmark(int i) {
  ui::SetBoxAttr(barLeft, firstRow + i, barRight, firstRow + i, backAttr);
  DrawEntry(i);
}

int TextMenu::HotEntry(uint8_t ch) const {
  for (int i = 0; i < Count() && size_t(i) < hot.size(); ++i)
    if (hot[size_t(i)] && std::toupper(static_cast<unsigned char>(hot[size_t(i)])) == std::toupper(ch)) return i;
  return -1;
}

int TextMenu::AltEntry(uint8_t scanCode) const {
  char c = ui::AltKeyCharacter(scanCode);
  return c ? HotEntry(uint8_t(c)) : -1;
}

TextMenu WindowTextMenu(int first, int last, int row, int column, int barLeft, int barRight, std::string helpScreen,
                        std::string escapeHelp) {
  TextMenu menu;
  for (int text = first; text <= last; ++text) menu.texts.push_back(text);
  menu.firstRow = row;
  menu.column = column;
  menu.barLeft = barLeft;
  menu.barRight = barRight;
  menu.backAttr = config::GetColour(config::ColourEntry::WindowFrame);
  menu.labelAttr = config::GetColour(config::ColourEntry::WindowText);
  menu.hotAttr = config::GetColour(config::ColourEntry::WindowValue);
  menu.barAttr = config::GetColour(config::ColourEntry::MenuBar);
  menu.helpScreen = std::move(helpScreen);
  menu.escapeHelp = std::move(escapeHelp);
  return menu;
}

MenuKey ReadMenuChoice(TextMenu& menu, int& bar) {
  MenuKey what;
  do {
    what = HandleMenuKey(menu, bar, ui::ReadFullKey());
  } while (what != MenuKey::Chosen && what != MenuKey::Escape);
  return what;
}

MenuKey HandleMenuKey(TextMenu& menu, int& bar, const ui::Key& key) {
  int count = menu.Count();
  if (key.Extended()) {
    if ((key.scan == ui::scan::Up || key.scan == ui::scan::Down) && count > 0) {
      menu.Unmark(bar);
      bar = key.scan == ui::scan::Up ? (bar + count - 1) % count : (bar + 1) % count;
      menu.Mark(bar);
      return MenuKey::Moved;
    }
    if (key.scan == ui::scan::AltJ) ui::RunShell();
    if (key.scan == ui::scan::F1 && !menu.helpScreen.empty())
      ui::ShowHelpWindow(menu.helpScreen, ui::MenuHelp(menu.texts, menu.escapeHelp));
    return MenuKey::None;
  }
  if (key.ch == ui::kEsc) return MenuKey::Escape;
  if (key.ch == ui::kEnter) return MenuKey::Chosen;
  int entry = menu.HotEntry(key.ch);
  if (entry < 0) return MenuKey::None;
  if (entry != bar) {
    menu.Unmark(bar);
    bar = entry;
    menu.Mark(bar);
  }
  return MenuKey::Chosen;
}

void RunWindowMenu(int first, int last, const std::function<bool(int entry)>& choose) {
  using config::ColourEntry;
  using config::GetColour;
  const int w = config::LongestText(first, last);
  TextMenu menu;
  for (int text = first; text <= last; ++text) menu.texts.push_back(text);
  menu.firstRow = 15;
  menu.column = 7;
  menu.barLeft = 6;
  menu.barRight = w + 8;
  menu.backAttr = GetColour(ColourEntry::WindowFrame);
  menu.labelAttr = GetColour(ColourEntry::WindowText);
  menu.hotAttr = GetColour(ColourEntry::WindowValue);
  menu.barAttr = GetColour(ColourEntry::MenuBar);
  int bar = 0;
  ui::ScreenGuard guard;
  const auto draw = [&] {
    ui::OpenWindow(5, 14, w + 9, 15 + menu.Count(), GetColour(ColourEntry::WindowFrame),
                   GetColour(ColourEntry::WindowTitle), nullptr);
    menu.Draw();
    menu.Mark(bar);
  };
  guard.Redraw(draw);
  for (;;) {
    draw();
    const MenuKey what = ReadMenuChoice(menu, bar);
    if (what == MenuKey::Escape || !choose(bar)) return;
  }
}

}  // namespace packets
