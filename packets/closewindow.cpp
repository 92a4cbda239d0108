// The close window: what happens to the packet file when the packet is closed.
#include <algorithm>
#include <cctype>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "model/openpacket.h"
#include "packets/closing.h"
#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/helpwindow.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {

using config::ColourEntry;

namespace {

constexpr uint8_t kCheckMark = 251;
// The field is at least as wide as a DOS name; names may be as long as the field editor takes.
constexpr int kShortNameLength = 12, kLongestName = 255;

struct Option {
  int text;
  int row;
  bool CloseOptions::*flag;
};
constexpr Option kOptions[] = {
    {49, 12, &CloseOptions::saveReadMarks}, {50, 13, &CloseOptions::hasDescription},
    {51, 15, &CloseOptions::renameIt},      {52, 16, &CloseOptions::deleteIt},
    {240, 17, &CloseOptions::moveIt},
};

void DrawChecks(int x) {
  const CloseOptions& options = Session().closeOptions;
  for (const Option& option : kOptions)
    ui::PutChar(x + 1, option.row, options.*option.flag ? kCheckMark : ' ',
                config::GetColour(ColourEntry::WindowValue));
}

void EditDescription() {
  CloseOptions& options = Session().closeOptions;
  ui::ScreenGuard guard;
  int c = ui::Screen().columns / 2;
  std::string title = config::FormatLanguageText(53, model::PacketState().packetFileName);
  ui::OpenWindow(c - 36, 11, c + 37, 15, config::GetColour(ColourEntry::DialogFrame),
                 config::GetColour(ColourEntry::DialogTitle), title.c_str());
  ui::EditLineResult result =
      ui::EditLine(c - 34, 13, 70, 70, options.descriptionText, 0, config::GetColour(ColourEntry::InputField),
                   config::GetColour(ColourEntry::InputField), config::GetColour(ColourEntry::DialogHotText));
  options.hasDescription = result != ui::kEditEsc && !options.descriptionText.empty();
}

// A name the packet directory can take: no path, no pattern.
bool IsNewNameAccepted(const std::string& name) { return platform::IsPlainLiteralFileName(name); }

// The number editor. The field holds names as long as the system allows, and starts as every form field
// does: the first typed character replaces the suggested name. A name that is not a plain file name is
// refused, and the field stays with it for correcting.
void EditNewName() {
  CloseOptions& options = Session().closeOptions;
  const std::string& name = model::PacketState().packetFileName;
  ui::ScreenGuard guard;
  const int columns = ui::Screen().columns;
  const int c = columns / 2;
  const std::string label = config::GetLanguageText(55);
  const int width = std::clamp(int(std::max(options.newName.size(), name.size())), kShortNameLength, columns - 12);
  int inner = std::max({int(std::string_view(config::GetLanguageText(54)).size()) + 2,
                        int(label.size() + name.size()), width + 2});
  inner = std::min(inner, columns - 6);
  const int half = inner / 2 + 2;
  ui::OpenWindow(c - half, 11, c + half + 1, 16, config::GetColour(ColourEntry::DialogFrame),
                 config::GetColour(ColourEntry::DialogTitle), config::GetLanguageText(54));
  const int x = std::max(c - half + 2, ui::CentredColumn(label.size() + name.size()));
  ui::PutText(x, 13, label, config::GetColour(ColourEntry::DialogText));
  ui::PutText(x + int(label.size()), 13, name.substr(0, size_t(std::max(0, c + half - x - int(label.size())))),
              config::GetColour(ColourEntry::DialogHotText));

  ui::FormHotkeysState saved = ui::FormHotkeys();
  ui::FormHotkeys() = ui::FormHotkeysState{};
  std::string edited = options.newName;
  ui::EditLineResult result;
  for (;;) {
    result = ui::EditLine(c - width / 2, 14, kLongestName, width, edited, ui::kEditFormMode,
                          config::GetColour(ColourEntry::InputField), config::GetColour(ColourEntry::InputField),
                          config::GetColour(ColourEntry::DialogHotText));
    if (result == ui::kEditEsc || edited.empty() || IsNewNameAccepted(edited)) break;
    ui::ErrorBox("\"" + edited + "\" is not a plain file name");
    // Back with the cursor after the refused name.
    ui::FormHotkeys().fieldCursor = std::min(int(edited.size()) + 1, width);
    ui::FormHotkeys().fieldOffset = std::max(0, int(edited.size()) + 1 - width);
  }
  ui::FormHotkeys() = saved;
  if (result != ui::kEditEsc) options.newName = edited;
  options.renameIt = result != ui::kEditEsc && !edited.empty();
  if (options.renameIt && options.deleteIt) options.deleteIt = false;
}

// F1 in the close window.
void ShowCloseWindowHelp() {
  ui::HelpRows rows = ui::MenuEntryHelp({49, 50, 51, 52, 240}, true);
  rows.push_back({"Enter", "Close the packet as chosen"});
  rows.push_back({"Esc", "Back to the packet menu"});
  ui::AddCommonHelp(rows);
  ui::ShowHelpWindow("Close window", rows);
}

// Carries out the option whose text is given.
void Choose(int text) {
  CloseOptions& options = Session().closeOptions;
  switch (text) {
    case 49: options.saveReadMarks = !options.saveReadMarks; break;
    case 50: EditDescription(); break;
    case 51: EditNewName(); break;
    case 52:
      options.deleteIt = !options.deleteIt;
      options.renameIt = false;
      options.moveIt = false;
      break;
    case 240:
      options.moveIt = !options.moveIt;
      options.deleteIt = false;
      break;
  }
}

}  // namespace

bool AskCloseOptions() {
  const std::string& name = model::PacketState().packetFileName;
  const std::string heading = config::GetLanguageText(48);
  const int w = std::max({config::LongestText(49, 52), int(std::string_view(config::GetLanguageText(240)).size()),
                          int(heading.size() + name.size() + 1)}) /
                2;
  int boxColumn = 0;
  char hot[std::size(kOptions)] = {};
  // Centred on the screen at whatever size the terminal takes while it waits.
  ui::ScreenGuard guard;
  guard.Draw([&] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - w - 4, 9, c + w + 5, 19, config::GetColour(ColourEntry::WindowFrame),
                   config::GetColour(ColourEntry::WindowTitle), nullptr);
    const int x = ui::CentredColumn(heading.size() + name.size());
    ui::PutText(x, 10, heading, config::GetColour(ColourEntry::WindowText));
    ui::PutText(x + int(heading.size()), 10, name, config::GetColour(ColourEntry::WindowValue));
    boxColumn = c - w;
    ui::Screen().labelAttr = config::GetColour(ColourEntry::WindowText);
    ui::Screen().hotAttr = config::GetColour(ColourEntry::WindowValue);
    for (size_t i = 0; i < std::size(kOptions); ++i) {
      ui::PutText(boxColumn, kOptions[i].row, "[ ]", config::GetColour(ColourEntry::WindowText));
      hot[i] = ui::PutHotText(boxColumn + 4, kOptions[i].row, config::GetLanguageText(kOptions[i].text));
    }
    DrawChecks(boxColumn);
  });
  auto optionOf = [&](uint8_t ch) -> int {
    for (size_t i = 0; i < std::size(kOptions); ++i)
      if (hot[i] && std::toupper(uint8_t(hot[i])) == std::toupper(ch)) return kOptions[i].text;
    return 0;
  };

  for (;;) {
    DrawChecks(boxColumn);
    ui::Key key = ui::ReadFullKey();
    int text = 0;
    if (key.Extended()) {
      char letter = ui::AltKeyCharacter(key.scan);
      text = letter ? optionOf(uint8_t(letter)) : 0;
      if (!text && key.scan == ui::scan::AltJ) ui::RunShell();
      if (!text && key.scan == ui::scan::F1) ShowCloseWindowHelp();
    } else if (key.ch == ui::kEnter) {
      return true;
    } else if (key.ch == ui::kEsc) {
      return false;
    } else {
      text = optionOf(key.ch);
    }
    if (text) Choose(text);
  }
}

}  // namespace packets
