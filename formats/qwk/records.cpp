// Numbers inside QWK records: decimal text fields and the block numbers of .NDX entries.
#include "formats/qwk/records.h"

#include <algorithm>
#include <cstdio>

#include "platform/fileutil.h"

namespace formats::qwk {

namespace {

// Reads the digits after any blanks from i on; how many digits there were.
size_t ReadDigits(std::string_view field, size_t& i, uint32_t& value) {
  while (i < field.size() && field[i] == ' ') ++i;
  uint64_t v = 0;
  size_t digits = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits)
    v = std::min<uint64_t>(v * 10 + uint64_t(field[i] - '0'), UINT32_MAX);
  value = uint32_t(v);
  return digits;
}

}  // namespace

std::optional<uint32_t> FieldNumber(std::string_view field) {
  size_t i = 0;
  uint32_t value = 0;
  if (ReadDigits(field, i, value) == 0) return std::nullopt;
  // What follows the digits may only be padding.
  for (; i < field.size(); ++i)
    if (field[i] != ' ' && field[i] != 0) return std::nullopt;
  return value;
}

uint32_t LeadingNumber(std::string_view field) {
  size_t i = 0;
  uint32_t value = 0;
  ReadDigits(field, i, value);
  return value;
}

uint32_t NdxBlockNumber(uint32_t raw) {
  const uint32_t top = raw >> 24;
  // Block numbers stay far below 2^24, so the top byte tells the three forms apart: 0 for a long, the
  // exponent 0x81..0x98 for MBF, sign and exponent 0x3F..0x4B for an IEEE float.
  if (top == 0) return raw;
  if (top >= 0x81 && top <= 0x98) {
    const int32_t value = platform::MbfToLong(raw);
    return value > 0 ? uint32_t(value) : 0;
  }
  const uint32_t exponent = (raw >> 23) & 0xFF;
  if (!(raw & 0x80000000u) && exponent >= 127 && exponent <= 150) {
    const uint32_t mantissa = (raw & 0x7FFFFFu) | 0x800000u;
    return mantissa >> (150 - exponent);
  }
  return 0;
}

NdxEntry MakeNdxEntry(uint32_t block, uint16_t conference) {
  NdxEntry entry;
  entry.block = platform::LongToMbf(int32_t(block));
  entry.conference = uint8_t(conference);
  return entry;
}

std::string NdxFileName(uint32_t conference) {
  char name[16];
  std::snprintf(name, sizeof name, "%03u.ndx", conference);
  return name;
}

}  // namespace formats::qwk
