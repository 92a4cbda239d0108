// tables.dat: the translation tables, loaded by name for both directions, every record read, and taken
// through the table manager and the table editor.
#include <cstring>

#include "config/tablesfile.h"
#include "config/translation.h"
#include "setup/translationsetup.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"

namespace {

std::vector<std::string> Seeds() { return {fuzz::ShippedSeed("tables.dat", "tables.dat")}; }

}  // namespace

COR_FUZZ_TARGET(tables, "tables.dat") {
  fuzz::LayOut(files, place.home);
  config::Translation().fileName = place.home + config::kTablesFileName;
  std::vector<config::TranslationRecord> records;
  {
    config::TablesFile file;
    config::TranslationRecord record;
    for (int i = 0; i < file.Count() && file.Read(i, record); ++i) records.push_back(record);
  }
  for (const config::TranslationRecord& r : records) {
    const std::string name(r.name, strnlen(r.name, sizeof r.name));
    config::TranslationTable table;
    config::LoadTranslationTable(r.direction, table, name);
    config::OverrideInboundTable(r.direction, table, name);
  }
  config::LoadTablesFromPreferences();
  // The manager: down the list and chosen; then the first table edited; then one inserted and deleted.
  std::string name;
  config::TranslationTable table;
  fuzz::PressExtended(0x50);
  fuzz::Press("\r");
  setup::ManageTranslationTables(&name, &table);
  fuzz::Press("\x1b");
  if (!records.empty()) setup::EditTranslationTable(records[0]);
  fuzz::PressExtended(0x52);
  fuzz::Press("\x1b");
  fuzz::PressExtended(0x53);
  fuzz::Press("y\x1b\x1b");
  setup::ManageTranslationTables(nullptr, nullptr);
}
