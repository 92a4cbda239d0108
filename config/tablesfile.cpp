#include "config/tablesfile.h"

#include <algorithm>
#include <iterator>

#include "platform/cp437.h"
#include "platform/endian.h"
#include "platform/fileutil.h"

namespace config {

namespace {
constexpr int64_t kRecordSize = sizeof(TranslationRecord);
}  // namespace

TablesFile::TablesFile() {
  const std::string& name = Translation().fileName;
  if (!file_.Open(name, "r+b")) file_.Open(name, "w+b");
}

int TablesFile::Count() const {
  const int64_t size = file_.Size();
  return size < 0 ? 0 : int(size / kRecordSize);
}

bool TablesFile::Read(int index, TranslationRecord& record) {
  uint8_t bytes[kRecordSize];
  if (index < 0 || index >= Count() || !file_.Seek(index * kRecordSize) || !file_.ReadExact(bytes, sizeof bytes))
    return false;
  platform::RecordFromBytes(record, bytes);
  record.name[sizeof record.name - 1] = 0;
  return true;
}

bool TablesFile::Write(int index, const TranslationRecord& record) {
  uint8_t bytes[kRecordSize];
  platform::RecordToBytes(record, bytes);
  return file_.Seek(index * kRecordSize) && file_.Write(bytes, sizeof bytes) && file_.Flush();
}

bool TablesFile::Append(const TranslationRecord& record) {
  const int count = Count();
  if (count >= int(kMaxTranslationTables)) return false;
  // A cut-off record at the end is written over.
  return Write(count, record) && file_.Truncate((count + 1) * kRecordSize);
}

bool TablesFile::Delete(int index) {
  const int count = Count();
  if (index < 0 || index >= count) return false;
  if (index + 1 < count &&
      !platform::DeleteFileBytes(file_, index * kRecordSize, kRecordSize, count * kRecordSize))
    return false;
  return file_.Flush() && file_.Truncate((count - 1) * kRecordSize);
}

TranslationRecord NewTranslationRecord(uint8_t direction) {
  TranslationRecord r{};
  platform::SetFieldText(r.name, "UNKNOWN");
  r.direction = direction;
  for (int k = 0; k < 256; ++k) r.map[k] = uint8_t(k);
  return r;
}

namespace {

// Code page 850's upper half in Unicode, 8 to a row.
constexpr char16_t kCp850Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// A table whose upper half maps each character through its Unicode form; the lower half stays as it is.
TranslationRecord Table(const char* name, uint8_t direction, char32_t (*from)(uint8_t), uint8_t (*to)(char32_t)) {
  TranslationRecord r = NewTranslationRecord(direction);
  platform::SetFieldText(r.name, name);
  for (int k = 128; k < 256; ++k) r.map[k] = to(from(uint8_t(k)));
  return r;
}

char32_t Latin1(uint8_t c) { return c; }
char32_t Cp850(uint8_t c) { return kCp850Upper[c - 128]; }
uint8_t ToLatin1(char32_t cp) { return cp < 256 ? uint8_t(cp) : uint8_t('?'); }

}  // namespace

std::vector<TranslationRecord> ShippedTranslationTables() {
  return {
      Table("LATIN-1", kTableInbound, Latin1, platform::UnicodeToCp437),
      Table("LATIN-1", kTableOutbound, platform::Cp437ToUnicode, ToLatin1),
      Table("CP850", kTableInbound, Cp850, platform::UnicodeToCp437),
  };
}

}  // namespace config
