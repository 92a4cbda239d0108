// The preference screens: the level chosen in the setup program's "Preferences" item (defaults, a board,
// areas of a board), the options menu and the read mode, entry mode and file names screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/preferences.h"

namespace setup {

void RunPreferencesMenu();

// Edits level 1 (packet and keys unused), 2 (the packet's record) or 3 (the areas of keys, which share the
// settings; the screens start from the record of loadKey, or of the first key) and saves the level when
// the options menu is left. False when saving failed.
bool EditPreferences(int level, const std::string& packet, const std::vector<std::string>& keys,
                     const std::string& loadKey = {});

// One row of a preference screen.
enum class PrefKind : uint8_t {
  Pair,    // a value bit with its default bit above it
  Choice,  // names[value]; the value after the last name defers
  Text,    // a text field with its bit of defaultMask
  Number,  // a 16-bit number with its bit of defaultMask
};
struct PrefRow {
  const char* label;
  PrefKind kind;
  size_t offset;  // of the field in PreferenceRecord
  uint16_t bit = 0;       // Pair: value bit; Text/Number: the defaultMask bit
  std::vector<const char*> names = {};
  int maxLength = 0, width = 0;
  int8_t table = -1;      // Text: a translation table name of this direction (F10 chooses one)
};
struct PrefScreen {
  const char* title;
  int x1, y1, x2, y2;
  int firstRow;
  std::vector<PrefRow> rows;
};
enum class PrefScreenId { ReadMode, EntryMode, FileNames };
const PrefScreen& GetPrefScreen(PrefScreenId id);

// What the row shows for record, with shown standing in for what "Default" means.
std::string PrefValueText(const PrefRow& row, const config::PreferenceRecord& record,
                          const config::PreferenceRecord& shown);
// Enter on a pair or choice row: No -> Yes -> Default -> No, or the next choice.
void CyclePref(const PrefRow& row, config::PreferenceRecord& record);
bool PrefUsesDefault(const PrefRow& row, const config::PreferenceRecord& record);
void SetPrefUsesDefault(const PrefRow& row, config::PreferenceRecord& record, bool useDefault);

// The screens on a record; shown is what "Default" stands for.
void RunPrefScreen(const PrefScreen& screen, config::PreferenceRecord& record, const config::PreferenceRecord& shown);
void RunFileNamesScreen(config::PreferenceRecord& record, const config::PreferenceRecord& shown);

// The areas of a board (its host information file) with their overrides.
void RunAreaOverrideList(const std::string& packet);

}  // namespace setup
