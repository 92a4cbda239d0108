// The "Global" pull-down: the option screens, the keyboard and translation table setup, names.
#include "setup/setupscreens.h"
#include "setup/setupui.h"
#include "setup/translationsetup.h"
#include "ui/dialogs.h"
#include "ui/keyboardconfig.h"
#include "ui/screen.h"

namespace setup {

void RunGlobalMenu() {
  BarMenu menu{"Global", 8, 10, 35, 18, 10, 11, 9, 34,
               {"Misc Settings", "Mail Packet Options", "Keyboard Configuration", "Color Configuration",
                "Video Configuration", "Translation Table Setup", "Name settings etc."}};
  ui::ScreenGuard guard;
  guard.Draw([&] { menu.Draw(); });
  for (;;) {
    switch (menu.Choose()) {
      case -1: return;
      case 0: RunOptionScreen(GetOptionScreen(OptionScreenId::Misc)); break;
      case 1: RunOptionScreen(GetOptionScreen(OptionScreenId::MailPacket)); break;
      case 2: ui::KeyboardConfiguration(); break;
      case 3: ui::ErrorBox("Color configuration isn't ready yet - edit colors.cfg file.."); break;
      case 4: RunVideoConfiguration(); break;
      case 5: ManageTranslationTables(nullptr, nullptr); break;
      case 6: RunFieldScreen(GetFieldScreen(FieldScreenId::Names)); break;
    }
  }
}

}  // namespace setup
