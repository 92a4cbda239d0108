// Local JAM message bases: the packet class the packet manager creates for packet type 6, and the pieces
// of it that stand alone (the configuration file, the CRC).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateJamBase();

namespace jam {

// The CRC-32 JAM keeps of names and texts: the standard table, start FFFFFFFFh, no final inversion,
// taken over the text with A-Z in lower case.
uint32_t JamCrc(std::string_view text);

struct FidoAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// One area line of the configuration file.
struct ConfigArea {
  std::string name;          // one word, at most 49 characters
  std::string path;          // the base's files without their extensions
  char type = 'L';           // 'E' echomail, 'N' netmail, anything else local
  uint32_t addressNumber = 0;  // 1-based in the ADDRESS list; 0 none
};

// What the configuration file says; the file starts with "**COR**".
struct Config {
  std::string systemName, sysopName, tag, origin;
  bool hasTag = false;
  std::vector<FidoAddress> addresses;
  std::vector<ConfigArea> areas;
  std::vector<unsigned long> badLines;  // 1-based numbers of area lines with fewer than three fields
};
Config ReadConfig(platform::File& file);

// The saved file beside the configuration: which messages the user saved, by base and message number.
std::string SavedFlagsPath(const std::string& configPath);

}  // namespace jam
}  // namespace formats
