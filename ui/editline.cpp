#include "ui/editline.h"

#include <algorithm>
#include <cctype>

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {
namespace {

constexpr uint8_t kFillChar = 176, kLeftMarker = 174, kRightMarker = 175;

struct Field {
  int x, y, maxLength, width;
  uint16_t flags;
  uint8_t textAttr, fillAttr, arrowAttr;
  std::string text;
  bool insert = true;
  int p = 1;  // cursor column inside the field
  int o = 0;  // characters scrolled off to the left

  int Index() const { return p + o - 1; }  // 0-based character under the cursor
  int Length() const { return int(text.size()); }

  void Draw() const {
    for (int i = 0; i < width; ++i) {
      int index = o + i;
      if (index < Length())
        PutChar(x + i, y, (flags & kEditPassword) ? '*' : uint8_t(text[size_t(index)]), textAttr);
      else
        PutChar(x + i, y, kFillChar, fillAttr);
    }
    if (!(flags & kEditNoMarkers)) {
      PutChar(x - 1, y, o > 0 ? kLeftMarker : ' ', arrowAttr);
      PutChar(x + width, y, Length() > o + width ? kRightMarker : ' ', arrowAttr);
    }
    SetCursor(x + p - 1, y);
    SetCursorShape(insert ? platform::CursorShape::Thick : platform::CursorShape::Underline);
  }

  void Type(char c) {
    int index = Index();
    if (insert) {
      if (Length() >= maxLength) text.pop_back();
      index = std::min(index, Length());
      text.insert(text.begin() + index, c);
    } else if (index < Length()) {
      text[size_t(index)] = c;
    } else {
      text.push_back(c);
    }
    if (p + o == maxLength) return;
    if (p == width)
      ++o;
    else
      ++p;
  }

  void Backspace() {
    if (p + o < 2) return;
    text.erase(size_t(Index() - 1), 1);
    if (o > 0)
      --o;
    else
      --p;
  }

  void End() {
    int target = Length() < maxLength ? Length() + 1 : Length();
    if (target > o + width) {
      o = target - width;
      p = width;
    } else if (target <= o) {
      o = target - 1;
      p = 1;
    } else {
      p = target - o;
    }
  }
};

bool Accepted(uint8_t ch, uint16_t flags) {
  bool editKey = ch == kBackspace || ch == kEnter || ch == kEsc;
  if (flags & kEditDigitsOnly)
    return editKey || std::isdigit(ch) || (ch == '-' && (flags & kEditAllowMinus));
  if (flags & kEditHex) return editKey || std::isxdigit(ch);
  return true;
}

bool IsFormLetter(char c) {
  const auto& letters = FormHotkeys().letters;
  return c && std::find(letters.begin(), letters.end(), uint32_t(uint8_t(c))) != letters.end();
}

}  // namespace

EditLineResult EditLine(int x, int y, int maxLength, int width, std::string& text, uint16_t flags,
                        uint8_t textAttr, uint8_t fillAttr, uint8_t arrowAttr) {
  maxLength = std::clamp(maxLength, 1, 255);
  width = std::clamp(width, 1, maxLength);
  Field f{x, y, maxLength, width, flags, textAttr, fillAttr, arrowAttr, text.substr(0, size_t(maxLength))};
  if (flags & kEditUpperCase)
    for (char& c : f.text) c = char(std::toupper(static_cast<unsigned char>(c)));

  FormHotkeysState& form = FormHotkeys();
  bool formMode = flags & kEditFormMode;
  bool replaceArmed = false;
  if (formMode) {
    f.o = std::max(0, form.fieldOffset);
    f.p = form.fieldCursor;
    if (f.p <= 0) {
      f.p = 1;
      replaceArmed = true;
    }
    // A remembered position that no longer fits the text or the field is pulled back inside.
    f.p = std::min(f.p, width);
    f.o = std::min(f.o, f.Length());
    while (f.p > 1 && f.Index() > f.Length()) --f.p;
  }
  form.pendingLetter = 0;
  // At a new terminal size the field stands where it was given.
  ScreenLayer layer([&f] { f.Draw(); });

  bool literal = false;
  bool leftByHotLetter = false;
  EditLineResult result = kEditEnter;
  for (;;) {
    f.Draw();
    Key key = ReadFullKey();
    if (literal) {
      literal = false;
      if (!key.Extended()) {
        if (replaceArmed) {
          f.text.clear();
          f.o = 0;
          f.p = 1;
          form.fieldOffset = 0;
          form.fieldCursor = 1;
          replaceArmed = false;
        }
        f.Type(char(key.ch));
      }
      continue;
    }
    if (!key.Extended()) {
      uint8_t ch = key.ch;
      if (!Accepted(flags & kEditHex ? uint8_t(std::toupper(ch)) : ch, flags)) continue;
      if (ch == kEnter) {
        result = kEditEnter;
        break;
      }
      if (ch == kEsc) {
        result = kEditEsc;
        break;
      }
      if (ch == kBackspace) {
        f.Backspace();
        continue;
      }
      if (ch == kTab) {
        if (flags & kEditNavigation) {
          result = kEditDown;
          break;
        }
        continue;
      }
      if (ch == 16) {  // Ctrl-P: the next key is taken as it is
        literal = true;
        continue;
      }
      if (flags & (kEditUpperCase | kEditHex)) ch = uint8_t(std::toupper(ch));
      if (replaceArmed) {
        f.text.clear();
        f.o = 0;
        f.p = 1;
        form.fieldOffset = 0;
        form.fieldCursor = 1;
        replaceArmed = false;
      }
      f.Type(char(ch));
      continue;
    }

    replaceArmed = false;
    bool navigation = flags & kEditNavigation;
    switch (key.scan) {
      case scan::Delete:
        if (f.Index() < f.Length()) f.text.erase(size_t(f.Index()), 1);
        break;
      case scan::Left:
        if (f.p + f.o > 1) {
          if (f.p == 1)
            --f.o;
          else
            --f.p;
        }
        break;
      case scan::Right:
        if (f.Index() < f.Length() && f.p + f.o < maxLength) {
          if (f.p == width)
            ++f.o;
          else
            ++f.p;
        }
        break;
      case scan::Home:
        f.o = 0;
        f.p = 1;
        break;
      case scan::End:
        if (f.Index() < f.Length() && f.p + f.o < maxLength) f.End();
        break;
      case scan::Insert:
        f.insert = !f.insert;
        break;
      case scan::Down:
        if (navigation) result = kEditDown;
        break;
      case scan::Up:
        if (navigation) result = kEditUp;
        break;
      case scan::F10:
        if (navigation) result = kEditF10;
        break;
      case scan::F5:
        if (navigation) result = kEditF5;
        break;
      case scan::AltJ:
        RunShell();
        break;
      default:
        if (formMode && IsFormLetter(AltKeyCharacter(key.scan))) {
          form.pendingLetter = uint8_t(AltKeyCharacter(key.scan));
          leftByHotLetter = true;
          result = kEditEnter;
        }
        break;
    }
    if (leftByHotLetter) break;
    if (navigation && (key.scan == scan::Down || key.scan == scan::Up || key.scan == scan::F10 ||
                       key.scan == scan::F5))
      break;
  }

  if (formMode) {
    form.fieldCursor = leftByHotLetter ? f.p : 0;
    if (leftByHotLetter) form.fieldOffset = f.o;
  }
  int shown = std::min(f.Length(), width);
  if (!(flags & kEditKeepTextOnExit))
    for (int i = 0; i < shown; ++i)
      PutChar(x + i, y, (flags & kEditPassword) ? '*' : uint8_t(f.text[size_t(i)]), fillAttr);
  for (int i = shown; i < width; ++i) PutChar(x + i, y, ' ', fillAttr);
  HideCursor();
  SetCursor(1, 1);
  text = f.text;
  return result;
}

}  // namespace ui
