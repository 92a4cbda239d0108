#include "ui/keynames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ui/input.h"

namespace ui {
namespace {

// Keys the list of names leaves out: they show as their number.
constexpr uint8_t kShownAsNumber[] = {scan::AltEsc, scan::CtrlAt, scan::AltHome};

}  // namespace

std::string KeyName(uint8_t code) {
  static constexpr const char* kPrefix[] = {"", "Shift-", "Ctrl-", "Alt-"};  // by KeyModifier
  const platform::PcKeyCode found = platform::FindScanCode(code);
  if (found.key && std::ranges::find(kShownAsNumber, code) == std::end(kShownAsNumber))
    return kPrefix[int(found.modifier)] + std::string(found.key->name);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "#0#%i", code);
  return buffer;
}

std::string KeyDisplayName(uint8_t character, uint8_t code) {
  switch (character) {
    case 0:
      return KeyName(code);
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "ESC";
    default:
      break;
  }
  if (character <= 26) return std::string("Ctrl-") + char(character + 64);
  return std::string(1, char(std::toupper(character)));
}

std::string HelpKeyName(uint8_t character, uint8_t scanCode) {
  if (character == ' ') return "Space";
  if (character == 27) return "Esc";
  return KeyDisplayName(character, scanCode);
}

}  // namespace ui
