// One file or directory of the packet list, as the list screen and packets.inf reconciliation see it.
#pragma once

#include <cstdint>
#include <string>

namespace packets {

struct PacketListEntry {
  std::string baseName;   // the name up to its last '.'; ".." keeps its whole name
  std::string extension;  // after the last '.', empty when there is none
  int64_t fileTime = 0;   // program seconds
  int64_t fileSize = 0;   // -1 marks a directory
  uint32_t infoRecord = 0;  // 1-based record number in packets.inf, 0 = none
  bool replyExists = false;

  bool IsDirectory() const { return fileSize < 0; }
  // baseName, plus '.' and the extension when there is one.
  std::string FullName() const { return extension.empty() ? baseName : baseName + "." + extension; }
};

}  // namespace packets
