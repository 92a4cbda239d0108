// The offline configuration: what the user asks the board to change before the next mail packet. Blue
// Wave boards take door options, a password, keywords, filters, macros and area changes; Hippo and QWK
// boards take area changes; OMEN boards area changes and their skip, word skip and trash lists. The
// formats read and write the board's files (LoadOfflineConfig and SaveOfflineConfig); the screens are here.
#pragma once

#include <string>

namespace packets {

// The packet menu's "Offline configuration" (and the reply-building menu's): the menu window's rectangle
// is dimmed while it runs. Nothing happens when replies may not be written (a reply packet left alone).
void OfflineConfiguration(int x1, int y1, int x2, int y2);

// The Blue Wave offline configuration menu: area changes, keywords, filters, macros, options and
// password. Entering and leaving without a change leaves no configuration file behind.
void EditOfflineConfig();

// The area-change screen: areas to add to or drop from what the board sends, written to the area
// change file at once. For formats other than Blue Wave it loads and saves the board's files itself.
void EditAreaChanges();

// The menu's screens. Each starts from the .PDQ, else from what the board sent, and writes the .PDQ
// when it is left (with Esc too: there is no cancel).
void EditKeywords();
void EditFilters();
void EditMacros();
void EditOptionsAndPassword();

// The yes/no prompt of the offline configuration: Enter or the yes letter answers yes, Esc or the no
// letter no.
bool AskYesNo(const std::string& question);

}  // namespace packets
