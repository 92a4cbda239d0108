#include "config/colours.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "config/configuration.h"
#include "config/textfile.h"
#include "platform/files.h"

namespace config {
namespace {

std::array<uint8_t, kColourEntryCount>& Table() { return Configuration().colours; }

// Two decimal integers separated by white space at the start of the line.
bool ParseColourLine(const std::string& line, long& foreground, long& background) {
  const char* p = line.c_str();
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  char* end = nullptr;
  foreground = std::strtol(p, &end, 10);
  if (end == p || (*end != ' ' && *end != '\t')) return false;
  p = end;
  while (*p == ' ' || *p == '\t') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  background = std::strtol(p, &end, 10);
  return end != p;
}

}  // namespace

ColourLoadFailure LoadColours(std::string& error, const std::string& fileName) {
  platform::File f(fileName, "rb");
  if (!f) {
    error = "Color configuration file 'colors.cfg' not found!";
    return ColourLoadFailure::NotFound;
  }
  std::array<uint8_t, kColourEntryCount> loaded{};
  int count = 0;
  while (count < kColourEntryCount) {
    auto line = ReadTextLine(f);
    if (!line) break;
    if (line->empty() || (*line)[0] == ';') continue;
    long fg = 0, bg = 0;
    if (!ParseColourLine(*line, fg, bg)) continue;
    // Only the low byte counts; unsigned, so numbers past the range of long (strtol gives LONG_MAX) wrap.
    loaded[count++] = uint8_t((uint64_t(bg) * 16 + uint64_t(fg)) & 0xFF);
  }
  if (count < kColourEntryCount) {
    error = "Corrupted color configuration file (lines missing)!";
    return ColourLoadFailure::LinesMissing;
  }
  Table() = loaded;
  return ColourLoadFailure::None;
}

uint8_t GetColour(ColourEntry entry) {
  const size_t n = size_t(entry);
  return n < Table().size() ? Table()[n] : 0x07;
}

void SetColour(ColourEntry entry, uint8_t attribute) {
  const size_t n = size_t(entry);
  if (n < Table().size()) Table()[n] = attribute;
}

}  // namespace config
