// How keys are named on screen (key bindings, the keyboard configuration screen).
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The name of an extended key's scan code ("F1", "Alt-X", "Ctrl-PgUp", "#0#200" for an unknown one).
std::string KeyName(uint8_t scanCode);
// The name of a whole key: character (0 for an extended key) and scan code.
std::string KeyDisplayName(uint8_t character, uint8_t scanCode);
// The name of a whole key in the key help: as above, but the blank is "Space" and Esc "Esc".
std::string HelpKeyName(uint8_t character, uint8_t scanCode);

}  // namespace ui
