// The archivers packets come in: their codes, recognising one from a file's first bytes, and the commands
// the configuration holds for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace packets {

enum ArchiverCode : uint8_t {
  kArchiverAux = 0,  // the user-defined archiver
  kArchiverZip = 1,
  kArchiverArj = 2,
  kArchiverRar = 3,
  kArchiverLha = 4,
  kArchiverUc2 = 5,
  kArchiverLocalJam = 6,  // a local JAM base: no archiver
};

// "AUX", "ZIP", "ARJ", "RAR", "LHA", "UC2", "JAM"; "AUX" for any other code.
const char* ArchiverName(uint8_t code);
// The archiver's usual file extension without the dot ("aux", "zip", "arj", "rar", "lzh", "uc2"; empty
// for the JAM base and unknown codes).
const char* ArchiverExtension(uint8_t code);

// The archiver of the first bytes of a file (at most 10 are looked at; fewer simply fail more tests).
uint8_t DetectArchiver(const uint8_t* bytes, size_t count);
// Reads the first 10 bytes of an open file (from its start; the position is left after them).
uint8_t DetectArchiver(platform::File& file);
// The archiver of the file at path; kArchiverAux when it cannot be read.
uint8_t DetectArchiver(const std::string& path);

// The configured add and extract commands of an archiver code (0..5); empty for other codes.
std::string PackCommand(uint8_t code);
std::string UnpackCommand(uint8_t code);

}  // namespace packets
