#include "formats/soup/dates.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/textutil.h"

namespace formats::soup {

namespace {

// An Internet date names its month in English, and is shown so.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void SkipBlanks(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

std::optional<int> TakeNumber(std::string_view& s, size_t most) {
  size_t n = 0;
  int value = 0;
  while (n < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[n])))
    value = value * 10 + (s[n++] - '0');
  if (n == 0) return std::nullopt;
  s.remove_prefix(n);
  return value;
}

std::optional<int> TakeMonth(std::string_view& s) {
  if (s.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m)
    if (platform::SameIgnoringAsciiCase(s.substr(0, 3), kMonths[m])) {
      s.remove_prefix(3);
      return m;
    }
  return std::nullopt;
}

bool Take(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

const char* InternetMonthName(int month) { return kMonths[((month % 12) + 12) % 12]; }

std::string ShownDate(std::string_view header) {
  std::string_view s = header;
  SkipBlanks(s);
  // The day of the week is optional and says nothing the date does not.
  if (const size_t comma = s.find(','); comma != std::string_view::npos && comma <= 9) s.remove_prefix(comma + 1);
  SkipBlanks(s);
  const std::optional<int> day = TakeNumber(s, 2);
  SkipBlanks(s);
  const std::optional<int> month = TakeMonth(s);
  SkipBlanks(s);
  const std::optional<int> year = TakeNumber(s, 4);
  SkipBlanks(s);
  const std::optional<int> hour = TakeNumber(s, 2);
  std::optional<int> minute, second = 0;
  if (Take(s, ':')) minute = TakeNumber(s, 2);
  if (minute && Take(s, ':')) second = TakeNumber(s, 2);
  if (!day || !month || !year || !hour || !minute || !second || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60)
    return std::string(header);
  char text[24];
  std::snprintf(text, sizeof text, "%02d %s %02d %02d:%02d:%02d", *day, kMonths[*month], *year % 100,
                *hour, *minute, *second);
  return text;
}

}  // namespace formats::soup
