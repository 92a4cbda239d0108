// tables.dat as a list of 278-byte records: counting, reading, writing, appending and deleting them, and
// the tables the installation ships.
#pragma once

#include <cstdint>
#include <vector>

#include "config/translation.h"
#include "platform/files.h"

namespace config {

// tables.dat opened for update (created empty when missing); not open when neither works.
class TablesFile {
 public:
  TablesFile();
  bool IsOpen() const { return file_.IsOpen(); }
  // Whole records only: a cut-off record at the end does not count.
  int Count() const;
  bool Read(int index, TranslationRecord& record);
  bool Write(int index, const TranslationRecord& record);
  // False when kMaxTranslationTables exist already or the write fails.
  bool Append(const TranslationRecord& record);
  // The records behind index move down by one; the file is cut to the new length.
  bool Delete(int index);

 private:
  platform::File file_;
};

// A new table: "UNKNOWN", the identity map, the given direction.
TranslationRecord NewTranslationRecord(uint8_t direction);

// The tables of the shipped tables.dat: Latin-1 to code page 437 and back, code page 850 to 437.
std::vector<TranslationRecord> ShippedTranslationTables();

}  // namespace config
