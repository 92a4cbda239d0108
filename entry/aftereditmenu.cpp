// After the editor: save, edit again or discard, with the options that still matter once the text is
// written (Alt and the option's hot letter toggles one).
#include <algorithm>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "entry/entrysession.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

constexpr int kWidth = 52;
constexpr int kTop = 7;

struct MenuOption {
  EntryOption option;
  int text;
  int column;  // of the check mark, from the window's left edge
  int row;     // from the first option row
};

constexpr MenuOption kMenuOptions[] = {
    {EntryOption::Tagline, 147, 3, 0},         {EntryOption::Signature, 146, 3, 1},
    {EntryOption::Crosspost, 150, 3, 2},       {EntryOption::CarbonCopy, 151, 3, 3},
    {EntryOption::BlindCarbonCopy, 152, 27, 0}, {EntryOption::Rot13, 148, 27, 1},
    {EntryOption::AddToAddressBook, 280, 27, 2},
};

bool Checked(const EntryOptions& o, EntryOption option) {
  switch (option) {
    case EntryOption::Tagline: return !o.tagline;  // as on the header screen: marked when there is none
    case EntryOption::Signature: return o.signature;
    case EntryOption::Crosspost: return o.crosspost;
    case EntryOption::CarbonCopy: return o.carbonCopy;
    case EntryOption::BlindCarbonCopy: return o.blindCarbonCopy;
    case EntryOption::Rot13: return o.rot13;
    case EntryOption::AddToAddressBook: return o.addToAddressBook;
    default: return false;
  }
}

bool Disabled(const EntrySession& s, EntryOption option) {
  switch (option) {
    case EntryOption::Tagline: return (s.attributes & model::kAttrNoTaglines) != 0;
    case EntryOption::CarbonCopy:
    case EntryOption::BlindCarbonCopy: return s.EchoArea();
    default: return false;
  }
}

class AfterEditMenu {
 public:
  explicit AfterEditMenu(EntrySession& s) : s_(s) {
    left_ = std::max(1, (ui::Screen().columns - kWidth) / 2 + 1);
    right_ = left_ + kWidth - 1;
  }

  AfterEdit Run() {
    ui::ScreenGuard screen;
    ui::OpenWindow(left_, kTop, right_, kTop + 12, GetColour(ColourEntry::EntryFrame),
                   GetColour(ColourEntry::EntryTitle), nullptr);
    ui::ScreenState& state = ui::Screen();
    state.labelAttr = GetColour(ColourEntry::EntryLabel);
    state.hotAttr = GetColour(ColourEntry::EntryValue);
    std::vector<char> choices;
    for (int i = 0; i < 4; ++i) {
      choices.push_back(ui::PutHotText(left_ + 3, kTop + 1 + i, GetLanguageText(160 + i)));
      if (choices.back() >= 'a' && choices.back() <= 'z') choices.back() = char(choices.back() - 32);
    }
    ui::PutText(left_ + 3, kTop + 6, GetLanguageText(164), GetColour(ColourEntry::EntryLabel));
    DrawOptions();

    std::vector<uint32_t>& letters = ui::FormHotkeys().letters;
    letters.clear();
    for (const MenuOption& o : kMenuOptions)
      if (const char c = HotLetterOf(o.text)) letters.push_back(uint8_t(c));

    for (;;) {
      const ui::Key key = ui::ReadFullKey();
      if (key.Extended()) {
        const char letter = ui::HotkeyFromScan(key.scan);
        for (const MenuOption& o : kMenuOptions)
          if (letter && HotLetterOf(o.text) == letter && ApplyOption(s_, o.option)) DrawOptions();
        continue;
      }
      if (key.ch == ui::kEnter) return AfterEdit::Save;
      const char typed = char(key.ch >= 'a' && key.ch <= 'z' ? key.ch - 32 : key.ch);
      for (size_t i = 0; i < choices.size(); ++i) {
        if (!choices[i] || choices[i] != typed) continue;
        if (i == 1) return AfterEdit::EditAgain;
        if (i == 2) return AfterEdit::Discard;
        return AfterEdit::Save;
      }
    }
  }

 private:
  void DrawOptions() {
    ui::ScreenState& state = ui::Screen();
    for (const MenuOption& o : kMenuOptions) {
      const int x = left_ + o.column, y = kTop + 7 + o.row;
      const bool disabled = Disabled(s_, o.option);
      ui::PutChar(x, y, CheckMark(Checked(s_.options, o.option)), GetColour(ColourEntry::EntryTitle));
      state.labelAttr = disabled ? GetColour(ColourEntry::EntryDisabled) : GetColour(ColourEntry::EntryLabel);
      state.hotAttr = disabled ? GetColour(ColourEntry::EntryDisabled) : GetColour(ColourEntry::EntryValue);
      ui::PutHotText(x + 2, y, GetLanguageText(o.text));
    }
  }

  EntrySession& s_;
  int left_ = 1, right_ = kWidth;
};

}  // namespace

AfterEdit RunAfterEditMenu(EntrySession& s) { return AfterEditMenu(s).Run(); }

}  // namespace entry
