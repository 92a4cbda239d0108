// The screens of the Blue Wave offline configuration menu: keywords, filters, macros, and the door
// options with the password. Each starts from the .PDQ (else from what the board sent) and writes the
// .PDQ header when it is left. The password is only ever shown as stars.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "model/offlinedoor.h"
#include "packets/offlineconfig.h"
#include "platform/endian.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {

using config::ColourEntry;
namespace {

using config::GetColour;
using model::DoorSettings;

model::OfflineDoor* Door() {
  model::MailPacket* packet = model::CurrentPacket().get();
  return packet ? packet->Door() : nullptr;
}

std::string Title(int text) { return ui::HotTextPlain(config::GetLanguageText(text)); }

// Edits the values one field below the other from (x, firstRow) until Esc: Enter and Down go to the
// next field, Up to the one before; the last and the first field hold the cursor.
void EditFields(std::vector<std::string>& values, int x, int firstRow, int maxLength, uint16_t flags) {
  const uint8_t textAttr = GetColour(ColourEntry::WindowValue), fillAttr = GetColour(ColourEntry::WindowText);
  for (size_t i = 0; i < values.size(); ++i) {
    ui::ClearBox(x, firstRow + int(i), x + maxLength - 1, firstRow + int(i), fillAttr);
    ui::PutText(x, firstRow + int(i), values[i], fillAttr);
  }
  size_t at = 0;
  for (;;) {
    const ui::EditLineResult result = ui::EditLine(x, firstRow + int(at), maxLength, maxLength, values[at],
                                                   uint16_t(flags | ui::kEditNavigation | ui::kEditNoMarkers),
                                                   textAttr, fillAttr, fillAttr);
    if (result == ui::kEditEsc) return;
    if ((result == ui::kEditEnter || result == ui::kEditDown) && at + 1 < values.size()) ++at;
    if (result == ui::kEditUp && at > 0) --at;
  }
}

// The ten keywords or filters, in a window from column 29 to 52.
void EditTenWords(std::vector<std::string> DoorSettings::*member, int titleText) {
  model::OfflineDoor* door = Door();
  if (!door) return;
  ui::ScreenGuard guard;
  DoorSettings settings = door->Settings();
  ui::OpenWindow(29, 4, 52, 15, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                 Title(titleText).c_str());
  EditFields(settings.*member, 31, 5, int(DoorSettings::kWordLength), 0);
  door->StoreSettings(settings);
}

// --- Options and password ---

constexpr int kOptionsLeft = 25, kOptionsTop = 9, kOptionsBottom = 17;
constexpr int kFirstOptionRow = 10, kPasswordRow = 15, kTypeRow = 16;
constexpr bool DoorSettings::*kRowOptions[] = {&DoorSettings::hotKeys, &DoorSettings::expertMenus,
                                               &DoorSettings::doorGraphics, &DoorSettings::ownMessages};
constexpr const char* kTypeNames[] = {"None  ", "Door  ", "Reader", "Both  "};

// The rows of the options window from top to bottom (row 14 stays empty).
constexpr int kOptionRows[] = {kFirstOptionRow, 11, 12, 13, kPasswordRow, kTypeRow};
constexpr int kOptionTexts[] = {221, 222, 223, 224, 225, 226};
constexpr int kOptionCount = 6;

bool& RowOption(DoorSettings& settings, int row) { return settings.*kRowOptions[row - kFirstOptionRow]; }

// One question of the password dialog in its own window; false when it was left with Esc.
bool AskPasswordLine(int text, std::string& answer) {
  ui::ScreenGuard guard;
  const int width = std::max(20, config::LongestText(216, 218));
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - width / 2 - 3, 10, c + width / 2 + 3, 14, GetColour(ColourEntry::DialogFrame),
                 GetColour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(11, config::GetLanguageText(text), GetColour(ColourEntry::DialogText));
  answer.clear();
  const int x = ui::CentredColumn(20);
  return ui::EditLine(x, 13, 20, 20, answer, ui::kEditPassword | ui::kEditUpperCase | ui::kEditNoMarkers,
                      GetColour(ColourEntry::WindowValue), GetColour(ColourEntry::WindowText),
                      GetColour(ColourEntry::WindowText)) != ui::kEditEsc;
}

// The password dialog; the password in clear form, changed when the user gave the old one (if any)
// and the new one twice alike.
void ChangePassword(std::string& password) {
  std::string answer;
  if (!password.empty()) {
    if (!AskPasswordLine(216, answer)) return;
    if (!platform::SameIgnoringCase(answer, password)) {
      ui::InfoNotice(config::GetLanguageText(219), 2);
      return;
    }
  }
  std::string first, second;
  if (!AskPasswordLine(217, first) || !AskPasswordLine(218, second)) return;
  if (first != second) {
    ui::InfoNotice(config::GetLanguageText(220), 2);
    return;
  }
  password = first;
}

class OptionsScreen {
 public:
  explicit OptionsScreen(DoorSettings& settings) : settings_(settings), password_(settings.password) {}

  // Until Esc; the header then holds what was chosen.
  void Run() {
    int width = 0;
    for (int text : kOptionTexts) width = std::max(width, int(Title(text).size()));
    valueColumn_ = kOptionsLeft + 2 + width;
    right_ = valueColumn_ + 7;
    ui::OpenWindow(kOptionsLeft, kOptionsTop, right_, kOptionsBottom, GetColour(ColourEntry::WindowFrame),
                   GetColour(ColourEntry::WindowTitle), Title(231).c_str());
    for (;;) {
      Draw();
      const ui::Key key = ui::ReadFullKey();
      if (key.Is(ui::kEsc)) break;
      if (key.Is(ui::kEnter)) {
        Act();
      } else if (key.IsScan(ui::scan::Up)) {
        bar_ = (bar_ + kOptionCount - 1) % kOptionCount;
      } else if (key.IsScan(ui::scan::Down)) {
        bar_ = (bar_ + 1) % kOptionCount;
      } else if (key.IsScan(ui::scan::AltJ) && HotRow('J') < 0) {
        ui::RunShell();
      } else {
        const char letter = key.Extended() ? ui::AltKeyCharacter(key.scan) : char(key.ch);
        if (const int row = HotRow(letter); row >= 0) {
          bar_ = row;
          Draw();
          Act();
        }
      }
    }
    settings_.passwordType = type_();
    settings_.password = password_;
  }

 private:
  uint8_t type_() const {
    return settings_.passwordType < DoorSettings::kPasswordTypes ? settings_.passwordType : 0;
  }

  int HotRow(char letter) const {
    if (!letter) return -1;
    for (int i = 0; i < kOptionCount; ++i)
      if (hot_[i] && std::toupper(uint8_t(hot_[i])) == std::toupper(uint8_t(letter))) return i;
    return -1;
  }

  void Act() {
    const int row = kOptionRows[bar_];
    if (row < kPasswordRow) {
      RowOption(settings_, row) = !RowOption(settings_, row);
    } else if (row == kPasswordRow) {
      ChangePassword(password_);
    } else {
      settings_.passwordType = uint8_t((type_() + 1) % DoorSettings::kPasswordTypes);
    }
  }

  void Draw() {
    ui::Screen().labelAttr = GetColour(ColourEntry::WindowText);
    ui::Screen().hotAttr = GetColour(ColourEntry::WindowValue);
    for (int i = 0; i < kOptionCount; ++i) {
      const int row = kOptionRows[i];
      ui::ClearBox(kOptionsLeft + 1, row, right_ - 1, row, GetColour(ColourEntry::WindowFrame));
      hot_[i] = ui::PutHotText(kOptionsLeft + 2, row, config::GetLanguageText(kOptionTexts[i]));
      std::string value;
      if (row < kPasswordRow)
        value = RowOption(settings_, row) ? "Yes" : "No ";
      else if (row == kPasswordRow)
        value = "******";
      else
        value = kTypeNames[type_()];
      ui::PutText(valueColumn_, row, value, GetColour(ColourEntry::WindowValue));
      if (i == bar_) ui::SetBoxAttr(kOptionsLeft + 1, row, right_ - 1, row, GetColour(ColourEntry::MenuBar));
    }
  }

  DoorSettings& settings_;
  std::string password_;
  int bar_ = 0;
  int valueColumn_ = 0, right_ = 0;
  char hot_[kOptionCount] = {};
};

}  // namespace

void EditKeywords() { EditTenWords(&DoorSettings::keywords, 228); }

void EditFilters() { EditTenWords(&DoorSettings::filters, 229); }

void EditMacros() {
  model::OfflineDoor* door = Door();
  if (!door) return;
  ui::ScreenGuard guard;
  DoorSettings settings = door->Settings();
  ui::OpenWindow(1, 4, 80, 8, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                 Title(230).c_str());
  EditFields(settings.macros, 2, 5, int(DoorSettings::kMacroLength), ui::kEditUpperCase);
  door->StoreSettings(settings);
}

void EditOptionsAndPassword() {
  model::OfflineDoor* door = Door();
  if (!door) return;
  ui::ScreenGuard guard;
  DoorSettings settings = door->Settings();
  OptionsScreen(settings).Run();
  door->StoreSettings(settings);
}

}  // namespace packets
