// The preference files of the data directory: default.ini (the user's defaults) and a packet's .ini (its
// record and one per area), resolved for the packet and its areas, written back and shown on the
// preference screens.
#include "config/preferences.h"
#include "config/translation.h"
#include "setup/preferencescreens.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place&) {
        config::PreferenceRecord defaults = config::BuiltInPreferences();
        config::SavePreferences(1, "", "", defaults);
        config::PreferenceRecord packet;
        config::MakeAllDefault(packet);
        packet.readSort = 2;
        config::SavePreferences(2, "MYBBS", "", packet);
        config::SavePreferences(3, "MYBBS", std::vector<std::string>{"MAIN", "NET"}, packet);
      },
      "data/"))};
}

}  // namespace

COR_FUZZ_TARGET(preferences, "default.ini", "MYBBS.ini") {
  fuzz::LayOut(files, place.data);
  config::ApplyDefaultPreferences();
  for (const char* key : {"MAIN", "NET", "NONE"}) {
    config::ResetPreferences();
    config::ApplyPreferences("MYBBS", key);
    config::LoadTablesFromPreferences();
  }
  config::ResetPreferences();
  config::ApplyPreferences("MYBBS", nullptr);
  for (int level = 1; level <= 3; ++level) {
    config::PreferenceRecord r = config::LoadPreferenceLevel(level, "MYBBS", "MAIN");
    config::SavePreferences(level, "MYBBS", "MAIN", r);
  }
  // The screens of each level, left at once (saving the level).
  for (int level = 1; level <= 3; ++level) {
    fuzz::Press("\x1b\x1b\x1b");
    setup::EditPreferences(level, "MYBBS", {"MAIN"});
  }
}
