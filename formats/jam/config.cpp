// The configuration file of a set of JAM bases: keywords at the start of lines, then one line per area.
#include <cctype>
#include <sstream>

#include "formats/jam/jam.h"
#include "platform/fileutil.h"

namespace formats::jam {
namespace {

// Keywords count at the start of a line for their length, in any letter case.
bool StartsWith(const std::string& line, std::string_view keyword) {
  if (line.size() < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i)
    if (std::toupper(uint8_t(line[i])) != std::toupper(uint8_t(keyword[i]))) return false;
  return true;
}

// The value after the keyword and its blank.
std::string ValueOf(const std::string& line, std::string_view keyword) {
  return line.size() > keyword.size() + 1 ? line.substr(keyword.size() + 1) : std::string();
}

// "%s %s %c %u": name, path, type letter and an optional address number; false with fewer than three.
bool ReadAreaLine(const std::string& line, ConfigArea& area) {
  std::istringstream words(line);
  std::string type;
  if (!(words >> area.name >> area.path >> type)) return false;
  if (area.name.size() > 49) area.name.resize(49);
  area.type = char(std::toupper(uint8_t(type[0])));
  unsigned long number = 0;
  if (words >> number && number <= 0xFFFFFFFFul) area.addressNumber = uint32_t(number);
  return true;
}

}  // namespace

Config ReadConfig(platform::File& file) {
  Config config;
  bool inAreas = false;
  unsigned long lineNumber = 0;
  while (std::optional<std::string> read = platform::ReadLine(file, 256)) {
    const std::string& line = *read;
    ++lineNumber;
    if (inAreas) {
      if (line.empty() || line[0] == ';') continue;
      ConfigArea area;
      if (ReadAreaLine(line, area))
        config.areas.push_back(std::move(area));
      else
        config.badLines.push_back(lineNumber);
    } else if (StartsWith(line, "AREAS.BBS")) {
      inAreas = true;
    } else if (StartsWith(line, "BBS")) {
      config.systemName = ValueOf(line, "BBS");
    } else if (StartsWith(line, "SYSOP")) {
      config.sysopName = ValueOf(line, "SYSOP");
    } else if (StartsWith(line, "TAG")) {
      config.tag = ValueOf(line, "TAG");
      config.hasTag = true;
    } else if (StartsWith(line, "ORIGIN")) {
      config.origin = ValueOf(line, "ORIGIN");
    } else if (StartsWith(line, "ADDRESS")) {
      FidoAddress a;
      platform::ParseAddress(ValueOf(line, "ADDRESS"), a.zone, a.net, a.node, a.point);
      config.addresses.push_back(a);
    }
  }
  return config;
}

std::string SavedFlagsPath(const std::string& configPath) { return configPath + ".svd"; }

}  // namespace formats::jam
