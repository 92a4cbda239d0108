// The translation table manager (tables.dat) and its 16 x 16 table editor.
#pragma once

#include <string>

#include "config/translation.h"

namespace setup {

// The list of tables: insert, delete, edit, choose one (Enter) or the default (D). nameOut, when given,
// receives the chosen name (empty for the default); table, when given, receives the chosen map and name.
// Nothing changes after Esc.
void ManageTranslationTables(std::string* nameOut, config::TranslationTable* table);
// Edits one record in place; Esc ends.
void EditTranslationTable(config::TranslationRecord& record);

}  // namespace setup
