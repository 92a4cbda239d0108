// The small rules of the board's text: dates, status words, numbers and "Key: value" lines.
#include <cctype>

#include "formats/hippo/hippo.h"
#include "platform/files.h"
#include "platform/textutil.h"

namespace formats::hippo {

namespace {

bool Digits(std::string_view value, size_t from, size_t count) {
  if (value.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (!std::isdigit(uint8_t(value[i]))) return false;
  return true;
}

}  // namespace

std::string FindCommandFile(const std::string& dir, const std::string& base) {
  const std::string own = base + ".hd";
  if (platform::IsPlainFileName(own) && platform::FileSize(dir + own) >= 0)
    return platform::ResolvePath(dir + own).substr(dir.size());
  for (const platform::DirEntry& entry : platform::FindFiles(dir, "*.HD"))
    if (platform::IsPlainFileName(entry.name)) return entry.name;
  return {};
}

std::string DateText(std::string_view value) {
  value = platform::Trimmed(value);
  if (!Digits(value, 0, 8)) return {};
  std::string text = "00-00-00 00:00";
  auto put = [&](size_t to, size_t from) {
    text[to] = value[from];
    text[to + 1] = value[from + 1];
  };
  put(0, 4);  // month
  put(3, 6);  // day
  put(6, 2);  // year
  if (Digits(value, 8, 2)) put(9, 8);
  if (Digits(value, 8, 4)) put(12, 10);
  return text;
}

bool HasWord(std::string_view value, std::string_view word) {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    const std::string_view part = platform::Trimmed(value.substr(0, comma));
    if (platform::SameIgnoringAsciiCase(part, word)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

uint16_t ApplyStatusWords(uint16_t flags, std::string_view status) {
  if (HasWord(status, "NET")) flags |= model::kAreaNetworked;
  if (HasWord(status, "MAIL")) {
    flags &= uint16_t(~(model::kAreaNetmail | model::kAreaNoPrivate | model::kAreaNoPublic));
    flags |= model::kAreaNetmail | model::kAreaNoPublic;
  }
  if (HasWord(status, "PRIVATE")) flags &= uint16_t(~model::kAreaNoPrivate);
  if (HasWord(status, "NOTAGLINE")) flags |= model::kAreaNoTaglines;
  return flags;
}

uint16_t ApplyAccessWords(uint16_t flags, std::string_view access) {
  if (HasWord(access, "MEMBER")) flags |= model::kAreaActive;
  if (HasWord(access, "WRITE")) flags |= model::kAreaPostAllowed;
  return flags;
}

std::optional<uint32_t> Number(std::string_view value) {
  value = platform::Trimmed(value);
  uint64_t number = 0;
  size_t i = 0;
  for (; i < value.size() && std::isdigit(uint8_t(value[i])); ++i) {
    number = number * 10 + uint64_t(value[i] - '0');
    if (number > UINT32_MAX) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  return uint32_t(number);
}

bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  key = platform::Trimmed(line.substr(0, colon));
  value = line.substr(colon + 1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return true;
}

}  // namespace formats::hippo
