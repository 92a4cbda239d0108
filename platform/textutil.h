// Small text helpers for lines and words read from files and boards: blanks and letter case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A blank is a space or a tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks at both ends, or at its end only; views into text.
std::string_view Trimmed(std::string_view text);
std::string_view TrimmedEnd(std::string_view text);

// Equal ignoring letter case as the C library folds it (so the user's locale counts for bytes past 127).
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Equal ignoring the case of A-Z only: every other byte must match exactly, whatever the locale.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// a-z made A-Z; every other byte stays, whatever the locale.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string_view text);

}  // namespace platform
