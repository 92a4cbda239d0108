#include "formats/soup/areas.h"

#include "platform/endian.h"
#include "platform/files.h"

namespace formats::soup {

namespace {

// Mail areas are networked netmail, as the made-up e-mail area is: "Reply to e-mail" finds them by that.
constexpr uint16_t kMailFlags = model::kAreaActive | model::kAreaPostAllowed | model::kAreaNetmail |
                                model::kAreaNoPublic | model::kAreaNetworked;
constexpr uint16_t kNewsFlags = model::kAreaActive | model::kAreaPostAllowed | model::kAreaNetworked |
                                model::kAreaNoPrivate;
constexpr uint16_t kEmailFlags = kMailFlags;

}  // namespace

std::optional<AreaLine> ParseAreaLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t first = line.find('\t');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  AreaLine area;
  area.prefix = std::string(line.substr(0, first));
  area.name = std::string(line.substr(first + 1, second - first - 1));
  std::string_view encoding = line.substr(second + 1);
  encoding = encoding.substr(0, encoding.find('\t'));
  if (encoding.size() > 0) area.format = encoding[0];
  if (encoding.size() > 1) area.index = encoding[1];
  if (encoding.size() > 2) area.kind = encoding[2];
  return area;
}

bool UsablePrefix(const std::string& prefix) {
  return prefix.size() <= kMaxPrefixLength && platform::IsPlainLiteralFileName(prefix);
}

bool IsMailArea(const AreaLine& area) {
  if (area.kind == 'm') return true;
  if (area.kind == 'n') return false;
  return area.format == 'm' || area.format == 'M' || area.format == 'b';
}

model::AreaRecord AreaRecordOf(const AreaLine& area, uint32_t position, char indexLetter) {
  model::AreaRecord record{};
  platform::SetFieldText(record.areaNumber, std::to_string(position));
  platform::SetFieldText(record.areaTag, area.prefix.substr(0, kMaxPrefixLength));
  record.areaTag[kIndexLetter] = indexLetter;
  record.areaTag[kFormatLetter] = area.format;
  platform::SetFieldText(record.areaTitle, area.name);
  record.areaFlags = IsMailArea(area) ? kMailFlags : kNewsFlags;
  record.networkType = 1;
  return record;
}

model::AreaRecord EmailAreaRecord(uint32_t position) {
  model::AreaRecord record{};
  platform::SetFieldText(record.areaNumber, std::to_string(position));
  platform::SetFieldText(record.areaTag, "email");
  platform::SetFieldText(record.areaTitle, "E-Mail messages");
  record.areaFlags = kEmailFlags;
  record.networkType = 1;
  return record;
}

}  // namespace formats::soup
