// The window for typing a tagline by hand.
#include "config/colours.h"
#include "config/language.h"
#include "entry/taglines.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {
namespace {

using config::ColourEntry;
using config::GetColour;

constexpr int kTaglineLength = 75;
constexpr int kFieldWidth = 73;
constexpr int kCheckBoxColumn = 26;
constexpr uint8_t kCheckMark = 251;

}  // namespace

bool EnterTagline(std::string& text) {
  ui::ScreenGuard screen;
  const int centre = ui::Screen().columns / 2;
  const int x1 = centre - 39, x2 = centre + 38;
  ui::OpenWindow(x1, 10, x2, 14, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 config::GetLanguageText(244));
  const uint8_t textAttr = GetColour(ColourEntry::DialogText), hotAttr = GetColour(ColourEntry::DialogHotText);
  ui::PutText(x1 + 3, 13, config::GetLanguageText(245), textAttr);
  ui::PutText(kCheckBoxColumn, 13, "[ ]", textAttr);
  bool addToFile = false;
  auto drawCheck = [&] { ui::PutChar(kCheckBoxColumn + 1, 13, addToFile ? kCheckMark : ' ', hotAttr); };

  // Every Alt-letter toggles the box.
  ui::FormHotkeysState& form = ui::FormHotkeys();
  const ui::FormHotkeysState before = form;
  form = ui::FormHotkeysState{};
  for (char c = 'A'; c <= 'Z'; ++c) form.letters.push_back(uint32_t(c));

  text.clear();
  for (;;) {
    const ui::EditLineResult result =
        ui::EditLine(x1 + 3, 11, kTaglineLength, kFieldWidth, text, ui::kEditFormMode,
                     GetColour(ColourEntry::InputField), GetColour(ColourEntry::InputField), hotAttr);
    if (result == ui::kEditEsc) {
      text.clear();
      break;
    }
    if (result == ui::kEditEnter && form.pendingLetter != 0) {
      addToFile = !addToFile;
      drawCheck();
      continue;
    }
    break;
  }
  form = before;
  return addToFile;
}

}  // namespace entry
