// Language texts that are format strings. The texts come from a file the user may edit, so a text is
// only used as a format when its conversions are exactly the ones the caller passes; otherwise the
// caller's fallback format is used.
#pragma once

#include <string>
#include <string_view>

namespace packets {

// True when format's conversions, in order, are the kinds given: 's' a string, 'd' an int (d, i, u, x, X,
// o, c). Flags, a width and a precision are allowed; '*', 'n' and length modifiers are not. "%%" is a
// plain percent sign.
bool FormatHasKinds(const char* format, std::string_view kinds);

// snprintf with the format when FormatHasKinds, else with fallback (a literal the caller knows to fit).
std::string FormatText(const char* format, std::string_view kinds, const char* fallback, ...);

}  // namespace packets
