#include "formats/qwk/headers.h"

#include <optional>
#include <string_view>

#include "formats/qwk/control.h"
#include "platform/textutil.h"

namespace formats::qwk {
namespace {

// Longest field a message header holds.
constexpr size_t kLongestField = 99;
// Longest line taken in: a field's line with its key and some room.
constexpr size_t kLongestLine = 254;

// "[80]" gives 0x80; nothing for any other line.
std::optional<uint64_t> SectionOffset(std::string_view line) {
  line = platform::Trimmed(line);
  if (line.size() < 3 || line.front() != '[' || line.back() != ']' || line.size() > 2 + 12) return std::nullopt;
  uint64_t offset = 0;
  for (char c : line.substr(1, line.size() - 2)) {
    const int digit = platform::HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    offset = offset * 16 + uint64_t(digit);
  }
  return offset;
}

}  // namespace

void LongHeaders::Read(platform::File& file) {
  fields_.clear();
  TextLines lines(file);
  LongFields* section = nullptr;
  while (std::optional<std::string> line = lines.Next(kLongestLine)) {
    if (std::optional<uint64_t> offset = SectionOffset(*line)) {
      section = &fields_[*offset];
      continue;
    }
    const size_t colon = line->find(':');
    if (!section || colon == std::string::npos) continue;
    const std::string_view key = platform::Trimmed(std::string_view(*line).substr(0, colon));
    const std::string value(platform::Trimmed(std::string_view(*line).substr(colon + 1)).substr(0, kLongestField));
    if (platform::SameIgnoringCase(key, "Subject")) section->subject = value;
    else if (platform::SameIgnoringCase(key, "Sender")) section->sender = value;
    else if (platform::SameIgnoringCase(key, "To")) section->to = value;
  }
}

const LongFields* LongHeaders::Find(uint64_t headerOffset) const {
  const auto found = fields_.find(headerOffset);
  return found == fields_.end() ? nullptr : &found->second;
}

}  // namespace formats::qwk
