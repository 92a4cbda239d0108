// makedemoconfig: writes the demo installation's settings file (CorDOS.CFG in the current directory),
// with the demo user's name so that the demo packets' personal mail is found.
#include <cstdio>
#include <string>

#include "config/configrecord.h"
#include "platform/files.h"

int main() {
  config::Config() = config::ConfigState{};
  config::SetConfigDefaults(config::Cfg(), platform::CurrentDirectory());
  platform::SetFieldText(config::Cfg().userName, "Demo User");
  platform::SetFieldText(config::Cfg().internetAddress, "demo@example.com");  // SOUP replies need it
  // Saved as the setup program saves: the directories with their trailing separators.
  config::EnsureDirectorySeparators(config::Cfg());
  config::SaveConfig();
  if (platform::FileSize("CorDOS.CFG") != int64_t(config::kConfigRecordSize)) {
    std::fprintf(stderr, "makedemoconfig: could not write CorDOS.CFG\n");
    return 1;
  }
  return 0;
}
