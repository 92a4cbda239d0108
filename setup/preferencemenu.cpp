// The "Preferences" item: which level to edit, and the options menu that leads to its screens and saves it.
#include <optional>

#include "config/colours.h"
#include "packets/hostpackets.h"
#include "setup/preferencescreens.h"
#include "setup/setupui.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;
using config::PreferenceRecord;

namespace {

// What "Default" stands for on a level: the levels below it resolved.
PreferenceRecord LevelBelow(int level, const std::string& packet) {
  PreferenceRecord below = config::BuiltInPreferences();
  if (level == 1) return below;
  PreferenceRecord defaults = config::LoadPreferenceLevel(1, packet, "");
  config::Resolve(defaults, below);
  if (level == 2) return defaults;
  PreferenceRecord board = config::LoadPreferenceLevel(2, packet, "");
  config::Resolve(board, defaults);
  return board;
}

void ShowSaving() {
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 12, 10, c + 12, 12, Colour(ColourEntry::DialogFrame), Colour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(11, "Saving, please wait..", Colour(ColourEntry::DialogText));
}

}  // namespace

bool EditPreferences(int level, const std::string& packet, const std::vector<std::string>& keys,
                     const std::string& loadKey) {
  const PreferenceRecord shown = LevelBelow(level, packet);
  const std::string key = !loadKey.empty() || keys.empty() ? loadKey : keys.front();
  PreferenceRecord record = config::LoadPreferenceLevel(level, packet, key);
  BarMenu menu{"Options", 10, 12, 41, 16, 12, 13, 11, 40,
               {"Message read mode options", "Message entry mode options", "File names & other options"}};
  bool saved = true;
  {
    ui::ScreenGuard guard;
    guard.Draw([&] { menu.Draw(); });
    for (int chosen; (chosen = menu.Choose()) >= 0;) {
      if (chosen == 0) RunPrefScreen(GetPrefScreen(PrefScreenId::ReadMode), record, shown);
      if (chosen == 1) RunPrefScreen(GetPrefScreen(PrefScreenId::EntryMode), record, shown);
      if (chosen == 2) RunFileNamesScreen(record, shown);
    }
    ShowSaving();
    saved = config::SavePreferences(level, packet, keys, record);
  }
  if (!saved) ui::ErrorBox("Can't create .ini file!");
  // Whatever was resolved before is resolved again with the new settings.
  config::ResetPreferences();
  return saved;
}

void RunPreferencesMenu() {
  BarMenu menu{"Global", 8, 10, 39, 14, 10, 11, 9, 38,
               {"Default preferences", "Packet preference override", "Msg area preference override"}};
  ui::ScreenGuard guard;
  guard.Draw([&] { menu.Draw(); });
  for (int chosen; (chosen = menu.Choose()) >= 0;) {
    if (chosen == 0) {
      EditPreferences(1, "", {});
      continue;
    }
    std::optional<std::string> packet = packets::ChooseHostPacket(true);
    if (!packet) continue;
    if (chosen == 1) EditPreferences(2, *packet, {});
    if (chosen == 2) RunAreaOverrideList(*packet);
  }
}

}  // namespace setup
