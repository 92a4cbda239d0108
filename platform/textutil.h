// Small text helpers for lines and words read from files and boards: blanks and letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// a-z made A-Z; every other byte stays, whatever the locale.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string_view text);

// The text in lines of at most width characters (width at least 1) for a window: each broken at the last
// blank that fits (the blank goes), else after the last "/" of a path, else where the width ends.
std::vector<std::string> WrapText(std::string_view text, size_t width);

}  // namespace platform
