// A column of language texts with hot letters and a bar, as the packet menu and the packet dialogs draw it.
#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/input.h"

namespace packets {

struct TextMenu {
  std::vector<int> texts;  // language text of each entry, top to bottom
  int firstRow = 0;
  int column = 0;          // 0: each entry centred
  int barLeft = 0, barRight = 0;
  uint8_t backAttr = 0, labelAttr = 0, hotAttr = 0, barAttr = 0;
  std::vector<char> hot;   // hot letter of each entry as drawn
  // With a screen name F1 shows the menu's keys; escape tells what Esc does.
  std::string helpScreen, escapeHelp;

  int Count() const { return int(texts.size()); }
  void DrawEntry(int i);
  void Draw();
  void Mark(int i);
  void Unmark(int i);
  // The entry whose hot letter is ch (any case), -1 when none.
  int HotEntry(uint8_t ch) const;
  // The entry of an Alt+letter key, -1 when none.
  int AltEntry(uint8_t scanCode) const;
};

// A menu of language texts first to last drawn at column from row on, in the colours of a window's
// menu; its bar spans barLeft to barRight.
TextMenu WindowTextMenu(int first, int last, int row, int column, int barLeft, int barRight, std::string helpScreen,
                        std::string escapeHelp);

// What a key does in a menu whose bar is on entry bar.
enum class MenuKey { None, Moved, Chosen, Escape };
// Moves the bar (Up, Down with wrap-around), runs the shell on Alt-J, shows the keys on F1, and tells
// whether an entry was chosen (Enter or a hot letter; then bar is that entry) or Esc pressed. The bar is
// redrawn on moves.
MenuKey HandleMenuKey(TextMenu& menu, int& bar, const ui::Key& key);
// Reads keys until an entry is chosen (Chosen) or the menu is left (Escape).
MenuKey ReadMenuChoice(TextMenu& menu, int& bar);

// The menus of the offline configuration: a window from column 5, row 14 holding language texts first to
// last with their hot letters. Each chosen entry (0 for the first) is handed to choose, and the menu
// stays until Esc or until choose returns false.
void RunWindowMenu(int first, int last, const std::function<bool(int entry)>& choose);

}  // namespace packets
