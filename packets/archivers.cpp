#include "packets/archivers.h"

#include <cstring>

#include "config/configrecord.h"

namespace packets {

const char* ArchiverName(uint8_t code) {
  static const char* const kNames[] = {"AUX", "ZIP", "ARJ", "RAR", "LHA", "UC2", "JAM"};
  return code < 7 ? kNames[code] : kNames[0];
}

const char* ArchiverExtension(uint8_t code) {
  static const char* const kExtensions[] = {"aux", "zip", "arj", "rar", "lzh", "uc2"};
  return code < 6 ? kExtensions[code] : "";
}

uint8_t DetectArchiver(const uint8_t* bytes, size_t count) {
  auto starts = [&](size_t at, const char* text, size_t length) {
    return count >= at + length && std::memcmp(bytes + at, text, length) == 0;
  };
  if (starts(0, "**COR**", 7)) return kArchiverLocalJam;
  if (starts(0, "PK", 2)) return kArchiverZip;
  if (count >= 2 && bytes[0] == 0x60 && bytes[1] == 0xEA) return kArchiverArj;
  if (starts(0, "Rar!\x1A", 5)) return kArchiverRar;
  if (starts(2, "-lh", 3)) return kArchiverLha;
  if (starts(0, "UC2\x1A", 4)) return kArchiverUc2;
  return kArchiverAux;
}

uint8_t DetectArchiver(platform::File& file) {
  uint8_t bytes[10] = {};
  if (!file.Seek(0)) return kArchiverAux;
  size_t count = file.Read(bytes, sizeof bytes);
  return DetectArchiver(bytes, count);
}

uint8_t DetectArchiver(const std::string& path) {
  platform::File file(path, "rb");
  return file ? DetectArchiver(file) : uint8_t(kArchiverAux);
}

std::string PackCommand(uint8_t code) {
  const config::ConfigRecord& c = config::Cfg();
  switch (code) {
    case kArchiverAux: return platform::FieldText(c.auxPackCommand);
    case kArchiverZip: return platform::FieldText(c.zipPackCommand);
    case kArchiverArj: return platform::FieldText(c.arjPackCommand);
    case kArchiverRar: return platform::FieldText(c.rarPackCommand);
    case kArchiverLha: return platform::FieldText(c.lhaPackCommand);
    case kArchiverUc2: return platform::FieldText(c.uc2PackCommand);
    default: return {};
  }
}

std::string UnpackCommand(uint8_t code) {
  const config::ConfigRecord& c = config::Cfg();
  switch (code) {
    case kArchiverAux: return platform::FieldText(c.auxUnpackCommand);
    case kArchiverZip: return platform::FieldText(c.zipUnpackCommand);
    case kArchiverArj: return platform::FieldText(c.arjUnpackCommand);
    case kArchiverRar: return platform::FieldText(c.rarUnpackCommand);
    case kArchiverLha: return platform::FieldText(c.lhaUnpackCommand);
    case kArchiverUc2: return platform::FieldText(c.uc2UnpackCommand);
    default: return {};
  }
}

}  // namespace packets
