// The menu bar of the setup program and the question that saves or discards the changes.
#include <cstring>

#include "config/colours.h"
#include "config/configfields.h"
#include "config/configrecord.h"
#include "model/mailpacket.h"
#include "setup/preferencescreens.h"
#include "setup/setup.h"
#include "setup/setupscreens.h"
#include "setup/setupui.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;

namespace {

constexpr const char* kBarText = "Preferences  Global  Archivers  External  Directories  Quit";
// Item k spans columns kItemStart[k] to kItemStart[k + 1] - 1 of row 4.
constexpr int kItemStart[] = {10, 23, 31, 42, 52, 65, 71};
constexpr int kItems = 6, kQuit = 5;

void DrawBar(int current) {
  ui::ScreenState& s = ui::Screen();
  ui::ClearBox(1, 1, s.columns, 1, Colour(ColourEntry::TitleBar));
  ui::PutCentred(1, " Corvalind/386 v1.00b ", Colour(ColourEntry::TitleBar));
  for (int y = 2; y <= s.rows; ++y)
    for (int x = 1; x <= s.columns; ++x) ui::PutChar(x, y, 177, Colour(ColourEntry::Background));
  ui::OpenWindow(8, 3, 72, 5, Colour(ColourEntry::WindowFrame), Colour(ColourEntry::WindowTitle), nullptr);
  ui::PutText(11, 4, kBarText, Colour(ColourEntry::WindowText));
  for (int k = 0; k < kItems; ++k)
    ui::SetBoxAttr(kItemStart[k], 4, kItemStart[k + 1] - 1, 4,
                   Colour(k == current ? ColourEntry::MenuBar : ColourEntry::WindowText));
}

void OpenItem(int item) {
  switch (item) {
    case 0: RunPreferencesMenu(); break;
    case 1: RunGlobalMenu(); break;
    case 2: RunFieldScreen(GetFieldScreen(FieldScreenId::Archivers)); break;
    case 3: RunFieldScreen(GetFieldScreen(FieldScreenId::External)); break;
    case 4: RunFieldScreen(GetFieldScreen(FieldScreenId::Directories)); break;
  }
}

enum class SaveAnswer { Save, Discard, Back };

SaveAnswer AskSave() {
  ui::ScreenGuard guard;
  guard.Draw([] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - 11, 10, c + 12, 14, Colour(ColourEntry::DialogFrame), Colour(ColourEntry::DialogTitle),
                   nullptr);
    ui::PutCentred(12, "Save settings? (Y/n)", Colour(ColourEntry::DialogHotText));
  });
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.Is(ui::kEnter) || key.Is('Y') || key.Is('y')) return SaveAnswer::Save;
    if (key.Is('N') || key.Is('n')) return SaveAnswer::Discard;
    if (key.Is(ui::kEsc)) return SaveAnswer::Back;
  }
}

// The eight paths of the Directories screen end with the separator when saved.
void EndPathsWithSeparators(config::ConfigRecord& record) {
  for (const FieldRow& row : GetFieldScreen(FieldScreenId::Directories).rows) {
    const config::ConfigField& field = *config::FindConfigField(row.field);
    config::SetConfigFieldText(record, field, config::EnsureTrailingSeparator(config::ConfigFieldText(record, field)));
  }
}

bool SameDirectories(const config::ConfigRecord& a, const config::ConfigRecord& b) {
  for (const FieldRow& row : GetFieldScreen(FieldScreenId::Directories).rows) {
    const config::ConfigField& field = *config::FindConfigField(row.field);
    if (config::ConfigFieldText(a, field) != config::ConfigFieldText(b, field)) return false;
  }
  return true;
}

// The open packet keeps the directories it was opened with; the new ones wait until it is closed.
void KeepOpenPacketDirectories(const config::ConfigRecord& atStart) {
  config::ConfigState& state = config::Config();
  if (SameDirectories(state.record, atStart)) return;
  state.pendingDirectories = state.record;
  state.directoriesPending = true;
  for (const FieldRow& row : GetFieldScreen(FieldScreenId::Directories).rows) {
    const config::ConfigField& field = *config::FindConfigField(row.field);
    config::SetConfigFieldText(state.record, field, config::ConfigFieldText(atStart, field));
  }
  ui::InfoNotice("The new directories take effect when the packet is closed.", 5);
}

bool SameRecord(const config::ConfigRecord& a, const config::ConfigRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void RunSetup() {
  const config::ConfigRecord copy = config::Cfg();
  const bool packetOpen = model::CurrentPacket() != nullptr;
  ui::ScreenState& s = ui::Screen();
  const uint8_t clockAttr = s.clockAttr;
  s.clockAttr = Colour(ColourEntry::TitleClock);
  {
    ui::ScreenGuard guard;
    int current = 0;
    guard.Draw([&] { DrawBar(current); });
    for (bool leaving = false; !leaving;) {
      ui::Key key = ReadSetupKey();
      int open = -1;
      if (key.IsScan(ui::scan::Left)) current = Wrap(current, -1, kItems);
      if (key.IsScan(ui::scan::Right)) current = Wrap(current, 1, kItems);
      if (key.IsScan(ui::scan::Down) || key.Is(ui::kEnter)) open = current;
      if (key.Is(ui::kEsc)) open = kQuit;
      if (open >= 0 && open != kQuit) OpenItem(open);
      if (open == kQuit) {
        if (SameRecord(config::Cfg(), copy)) break;
        switch (AskSave()) {
          case SaveAnswer::Save:
            EndPathsWithSeparators(config::Cfg());
            if (!config::SaveConfig()) ui::ErrorBox("Can't write " + config::Config().configFileName + "!");
            leaving = true;
            break;
          case SaveAnswer::Discard:
            // A file that cannot be read back leaves the edited values in force for the run.
            config::RevertConfig();
            leaving = true;
            break;
          case SaveAnswer::Back:
            break;
        }
      }
      if (!leaving) DrawBar(current);
    }
  }
  if (packetOpen) KeepOpenPacketDirectories(copy);
  s.clockAttr = clockAttr;
  config::ConfigRecord& cfg = config::Cfg();
  if (cfg.tempMessageFile[0] == 0) platform::SetFieldText(cfg.tempMessageFile, "msgtemp.txt");
}

}  // namespace setup
