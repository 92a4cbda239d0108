// The screens of the setup program as tables of rows: each row names the field of the settings record it
// shows and changes (config/configfields), and how it is changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace setup {

// A screen of text fields edited in turn (Archivers, External programs, Directories, Name settings).
struct FieldRow {
  const char* label;
  const char* field;  // the ConfigRecord member, as config::FindConfigField names it
  int maxLength = 255;
  int width = 41;
};
struct FieldScreen {
  const char* title;
  int x1, y1, x2, y2;
  int labelColumn, valueColumn, firstRow;
  bool paths;  // directories: "~/" is the home directory, a separator ends them, missing ones are offered
  std::vector<FieldRow> rows;
};
enum class FieldScreenId { Archivers, External, Directories, Names };
const FieldScreen& GetFieldScreen(FieldScreenId id);
void RunFieldScreen(const FieldScreen& screen);

// A screen of options under a bar (Misc settings, Mail packet options): Enter changes the row's value.
enum class OptionKind : uint8_t {
  Toggle,      // a bit of the field, shown with onText/offText
  Shown,       // a bit shown, Enter changes nothing
  AppendSave,  // "No ", "Yes", "Ask" over two bits of miscFlags
  Cycle,       // names[value - firstValue], Enter steps through them
  Number,      // decimal, edited with digits only
  Text,        // edited text
  Patterns,    // packet file patterns: long text in a short field
};
struct OptionRow {
  const char* label;
  const char* field;
  OptionKind kind;
  uint16_t bit = 0;
  std::vector<const char*> names = {};  // Cycle
  int firstValue = 0;
  int maxLength = 0, width = 0;  // Number, Text, Patterns
  int limit = 0;                 // Number: the largest value stored; 0 = what the field holds
  bool zeroIsOne = false;        // Number: 0 is stored as 1
  const char* onText = "Yes";
  const char* offText = "No ";
};
struct OptionScreen {
  const char* title;
  int x1, y1, x2, y2;
  int labelColumn, valueColumn, firstRow, barLeft, barRight;
  std::vector<OptionRow> rows;
};
enum class OptionScreenId { Misc, MailPacket };
const OptionScreen& GetOptionScreen(OptionScreenId id);
void RunOptionScreen(const OptionScreen& screen);
// The value as the screen shows it.
std::string OptionValueText(const OptionRow& row);

void RunVideoConfiguration();
void RunGlobalMenu();

}  // namespace setup
