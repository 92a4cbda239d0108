// The key help F1 shows on every screen: rows of keys and what they do, in one window drawn the same way
// for every screen.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct HelpRow {
  std::string keys;  // "Up, Down", "Ctrl-X", ...
  std::string what;
};
using HelpRows = std::vector<HelpRow>;

// The entries of a menu of language texts: each entry's hot letter and its label ("X, Alt-X" when the
// Alt key does the same).
HelpRows MenuEntryHelp(const std::vector<int>& texts, bool withAlt = false);
// The whole help of a menu with a bar: its entries, the bar's keys, Esc and the keys of every screen.
HelpRows MenuHelp(const std::vector<int>& texts, const std::string& escape);
// Appends the keys every screen that offers the shell has: Alt-J, Shift-F10 and F1.
void AddCommonHelp(HelpRows& rows);
// Rows that do the same become one, their keys joined with ", " (a key named twice is named once).
HelpRows MergeHelpRows(const HelpRows& rows);

// "Keys - screen" with the rows; the scrolling keys page through a list longer than the screen, any other
// key closes the window, and the screen is put back as it was.
void ShowHelpWindow(const std::string& screen, const HelpRows& rows);

}  // namespace ui
