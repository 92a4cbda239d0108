// The configuration state object: the settings, the language and colour files as loaded, the translation
// tables, the resolved preferences and what start-up learned. The subsystems' own accessors (Config,
// Translation, Preferences, Startup, ...) reach their part of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/colourentry.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/startup.h"
#include "config/translation.h"

namespace config {

struct LanguageState {
  std::array<std::string, kLanguageTextCount> texts;
  std::array<std::string, 12> months;
  std::vector<int> replacedFormats;
};

// The preferences resolved for one packet (or none) and one key.
struct PreferenceState {
  PreferenceRecord record = BuiltInPreferences();
  bool valid = false;  // packet and key below name what record was resolved for
  std::string packetName;
  bool hasKey = false;
  std::string key;
};

struct ConfigurationState {
  ConfigState settings;
  LanguageState language;
  std::array<uint8_t, kColourEntryCount> colours{};
  TranslationState translation;
  PreferenceState preferences;
  StartupState startup;
};

ConfigurationState& Configuration();
// Everything as before start-up loaded it, with the translation tables the identity (as start-up sets them
// before anything is translated).
void ResetConfiguration();

}  // namespace config
