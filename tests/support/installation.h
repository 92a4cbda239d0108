// The installations whole-program tests run the real cor386 in: what the installer leaves (the shipped
// data files, every configured directory, the settings with the demo user) and the user's defaults.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "tests/support/fixture.h"

namespace testsupport {

// The data files, the seven directories (and "scratch" for the test's own packet building), and CorDOS.CFG
// for "Demo User".
inline void PrepareInstallation(const TempDir& home) {
  namespace fs = std::filesystem;
  LoadShippedTexts();
  fs::copy_file(SourcePath("data/language.eng"), home.file("language.dat"));
  for (const char* file : {"colors.cfg", "readmsg.kbd", "default.tag", "corsig.txt"})
    fs::copy_file(SourcePath(std::string("data/") + file), home.file(file));
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts", "scratch"})
    fs::create_directories(home.file(dir));
  config::ConfigRecord record;
  config::SetConfigDefaults(record, home.dir());
  platform::SetFieldText(record.userName, "Demo User");
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary)
      .write(reinterpret_cast<const char*>(&record), sizeof record);
}

// The user's defaults for reading straight away: no title scan first, no personal scan, messages in their
// packet order.
inline config::PreferenceRecord ReadingPreferences() {
  config::PreferenceRecord prefs = config::BuiltInPreferences();
  prefs.readFlags = prefs.readFlags & ~(config::kPrefAutoTitleScan | config::kPrefPersonalScan);
  prefs.readSort = 0;
  return prefs;
}

inline void WriteDefaultPreferences(const TempDir& home, const config::PreferenceRecord& prefs) {
  std::ofstream(home.file("data/default.ini"), std::ios::binary)
      .write(reinterpret_cast<const char*>(&prefs), sizeof prefs);
}

}  // namespace testsupport
