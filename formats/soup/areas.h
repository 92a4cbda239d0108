// The AREAS file of a SOUP packet: one area per line (prefix, name, encoding, separated by tabs) and the
// area records made from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace formats::soup {

// Where the area tag keeps the letters of the encoding (the prefix ends before them).
inline constexpr size_t kIndexLetter = 19, kFormatLetter = 20, kMaxPrefixLength = 18;

struct AreaLine {
  std::string prefix;  // names the area's files: prefix + ".MSG", prefix + ".IDX"
  std::string name;
  char format = 0;  // u m M b B i
  char index = 0;   // C c, or anything else: no index file
  char kind = 0;    // m mail, n news, 0 by the format
};

// A line (its LF gone; a CR before it is not part of the encoding); nothing when it has no two tabs.
std::optional<AreaLine> ParseAreaLine(std::string_view line);

// A prefix names files of the work directory only when it is a plain name that fits the tag.
bool UsablePrefix(const std::string& prefix);

bool IsMailArea(const AreaLine& area);

// The record of the area at position (0-based) of AREAS, its index letter as given.
model::AreaRecord AreaRecordOf(const AreaLine& area, uint32_t position, char indexLetter);

// The area added for new e-mail when the packet has no mail area.
model::AreaRecord EmailAreaRecord(uint32_t position);

}  // namespace formats::soup
