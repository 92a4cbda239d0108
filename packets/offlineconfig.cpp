// The offline configuration menu of Blue Wave packets, the yes/no prompt it asks with, and the packet
// menu's entry that leads to the configuration of each format.
#include "packets/offlineconfig.h"

#include <algorithm>
#include <cctype>

#include "config/colours.h"
#include "config/language.h"
#include "model/areachanges.h"
#include "model/mailpacket.h"
#include "model/offlinedoor.h"
#include "model/openpacket.h"
#include "packets/omenmenu.h"
#include "packets/opening.h"
#include "packets/textmenu.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

enum ConfigEntry { kAreaChanges, kKeywords, kFilters, kMacros, kOptions, kLeave };

// The menu window at rows 14 to 21, until it is left with Esc or its last entry.
void RunConfigMenu() {
  RunWindowMenu(227, 232, [](int entry) {
    switch (entry) {
      case kAreaChanges: EditAreaChanges(); return true;
      case kKeywords: EditKeywords(); return true;
      case kFilters: EditFilters(); return true;
      case kMacros: EditMacros(); return true;
      case kOptions: EditOptionsAndPassword(); return true;
      default: return false;
    }
  });
}

}  // namespace

bool AskYesNo(const std::string& question) {
  ui::ScreenGuard guard;
  const std::string answers = config::GetLanguageText(243);
  const char yes = answers.size() > 0 ? answers[0] : 'Y';
  const char no = answers.size() > 1 ? answers[1] : 'N';
  const int length = int(question.size()) + 3;  // the question, two blanks and the yes letter
  const int c = ui::Screen().columns / 2;
  const int x1 = std::max(1, c - length / 2 - 3);
  ui::OpenWindow(x1, 12, std::min(ui::Screen().columns, x1 + length + 5), 16,
                 config::GetColour(ColourEntry::DialogFrame), config::GetColour(ColourEntry::DialogTitle), nullptr);
  const int x = x1 + 3;
  ui::PutText(x, 14, question + "  ", config::GetColour(ColourEntry::DialogText));
  ui::PutChar(x + length - 1, 14, uint8_t(yes), config::GetColour(ColourEntry::DialogHotText));
  ui::SetCursor(x + length - 1, 14);
  ui::SetCursorShape(platform::CursorShape::Underline);
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended()) continue;
    const int ch = std::toupper(key.ch);
    if (key.ch == ui::kEnter || ch == std::toupper(uint8_t(yes))) return true;
    if (key.ch == ui::kEsc || ch == std::toupper(uint8_t(no))) return false;
  }
}

void EditOfflineConfig() {
  model::MailPacket* packet = model::CurrentPacket().get();
  model::OfflineDoor* door = packet ? packet->Door() : nullptr;
  if (!door) return;
  if (!packet->facts.canConfigureOffline) {
    EditAreaChanges();  // tells the user that the board allows none
    return;
  }
  model::AreaChangeFile& changes = model::AreaChanges();
  if (!changes.Create(packet->facts.areaCount)) return;
  ui::ScreenGuard guard;

  bool kept = false;
  if (door->HasKeptConfig()) {
    kept = AskYesNo(config::GetLanguageText(241));
    if (!kept) door->DropConfig();
  }
  door->BeginEditing();

  RunConfigMenu();

  packet->SaveOfflineConfig();
  if (!door->Changed()) {
    if (!kept) door->DropConfig();
  } else if (!AskYesNo(config::GetLanguageText(242))) {
    door->DropConfig();
    packet->replies.configChanged = 0;
  }
  door->EndEditing();
  changes.Close();
}

void OfflineConfiguration(int x1, int y1, int x2, int y2) {
  if (!EnsureRepliesLoaded()) return;
  if (!model::CurrentPacket()) return;
  ui::ScreenGuard guard;
  ui::SetBoxAttr(x1, y1, x2, y2, config::GetColour(ColourEntry::WindowText));
  switch (model::CurrentFormat().offlineConfig) {
    case model::OfflineConfigKind::kDoorMenu: EditOfflineConfig(); break;
    case model::OfflineConfigKind::kAreaChanges: EditAreaChanges(); break;
    case model::OfflineConfigKind::kOmenLists: RunOmenMenu(); break;
    case model::OfflineConfigKind::kNone: break;
  }
}

}  // namespace packets
