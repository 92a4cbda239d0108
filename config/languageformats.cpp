#include "config/languageformats.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/language.h"

namespace config {
namespace {

constexpr FormatTextRow kFormatTexts[] = {
    {25, "d", "%u messages"},
    {26, "d", "%u areas"},
    {28, "d", "Conference %u"},
    {53, "s", "Description of %s"},
    {57, "sdsddd", "Reply packet %s dated %02d %s %02d %02d:%02d"},
    {86, "d", "Scanning areas... %d%%"},
    {87, "d", "%u personal messages found"},
    {90, "d", "Personal messages: %u"},
    {91, "d", "Unread ones: %u"},
    {96, "d", "Scanning areas... %d%%"},
    {97, "d", "%u marked messages found"},
    {122, "s", "New message in %s"},
    {123, "s", "Reply in %s"},
    {124, "s", "Edit reply in %s"},
    {125, "s", "Forward to %s"},
    {154, "s", "Area %s is read-only, skipped"},
    {176, "d", "File request %2d:"},
    {199, "s", "Message reformatting: %s"},
    {295, "s", "In: %s"},
    {296, "s", "Out: %s"},
    {311, "d", "Working... %d%%"},
    {312, "d", "%u messages removed"},
};

// Skips at most two digits; false when a third follows.
bool SkipShortNumber(const char*& p) {
  for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
    if (++digits > 2) return false;
  return true;
}

}  // namespace

std::span<const FormatTextRow> FormatTextRows() { return kFormatTexts; }

const FormatTextRow* FindFormatText(int n) {
  for (const FormatTextRow& row : kFormatTexts)
    if (row.number == n) return &row;
  return nullptr;
}

bool FormatHasKinds(const char* format, std::string_view kinds) {
  size_t next = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    if (!SkipShortNumber(p)) return false;
    if (*p == '.') {
      ++p;
      if (!SkipShortNumber(p)) return false;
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

namespace detail {

std::string FormatCheckedText(int n, const char* kinds, ...) {
  const char* text = GetLanguageText(n);
  const FormatTextRow* row = FindFormatText(n);
  // Loading made every text fit its row; a caller that gives other arguments gets the text unformatted.
  if (!row || std::strcmp(kinds, row->conversions) != 0) return text;
  va_list args, again;
  va_start(args, kinds);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, text, args);
  va_end(args);
  std::string out = text;
  if (length >= 0) {
    out.assign(size_t(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), text, again);
    out.resize(size_t(length));
  }
  va_end(again);
  return out;
}

}  // namespace detail

}  // namespace config
