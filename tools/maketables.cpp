// Writes the tables.dat the installation ships (data/tables.dat): maketables <file>.
#include <cstdio>

#include "config/tablesfile.h"
#include "platform/endian.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: maketables <tables.dat>\n");
    return 2;
  }
  platform::File out(argv[1], "wb");
  if (!out) return 1;
  for (const config::TranslationRecord& record : config::ShippedTranslationTables()) {
    uint8_t bytes[sizeof record];
    platform::RecordToBytes(record, bytes);
    if (!out.Write(bytes, sizeof bytes)) return 1;
  }
  return out.Flush() ? 0 : 1;
}
