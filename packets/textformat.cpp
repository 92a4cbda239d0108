#include "packets/textformat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace packets {

bool FormatHasKinds(const char* format, std::string_view kinds) {
  size_t next = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    char kind;
    if (*p == 's')
      kind = 's';
    else if (*p && std::strchr("diuxXoc", *p))
      kind = 'd';
    else
      return false;
    if (next >= kinds.size() || kinds[next] != kind) return false;
    ++next;
  }
  return next == kinds.size();
}

std::string FormatText(const char* format, std::string_view kinds, const char* fallback, ...) {
  const char* used = FormatHasKinds(format, kinds) ? format : fallback;
  va_list args, again;
  va_start(args, fallback);
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, used, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    std::vector<char> buffer(size_t(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), used, again);
    out.assign(buffer.data(), size_t(length));
  }
  va_end(again);
  return out;
}

}  // namespace packets
