// The language texts that the screens use as printf formats. A user's own translation may hold other
// conversions than the program gives, so each is checked once when the file is read, and a wrong one is
// replaced by its English text; formatting then never reads an argument that is not there.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace config {

// A language text used as a format: its number, the conversions the screens give it in order ('s' a
// string, 'd' an integer), and the English text used when the file's text holds others.
struct FormatTextRow {
  int number;
  const char* conversions;
  const char* english;
};

std::span<const FormatTextRow> FormatTextRows();
// The row of text n; null when the text is not a format.
const FormatTextRow* FindFormatText(int n);

// True when format's conversions, in order, are the kinds given: 's' a string (s), 'd' an integer (d, i,
// u, x, X, o, c). Flags, a width and a precision of at most two digits each are allowed; '*', '$', 'n' and
// length modifiers are not. "%%" is a plain percent sign.
bool FormatHasKinds(const char* format, std::string_view kinds);

namespace detail {
std::string FormatCheckedText(int n, const char* kinds, ...);

inline const char* FormatArgument(const std::string& s) { return s.c_str(); }
inline const char* FormatArgument(const char* s) { return s; }
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::conditional_t<std::is_signed_v<T>, int, unsigned> FormatArgument(T value) {
  return std::conditional_t<std::is_signed_v<T>, int, unsigned>(value);
}

template <typename T>
constexpr char FormatKind() {
  return std::is_integral_v<std::decay_t<T>> ? 'd' : 's';
}
}  // namespace detail

// Language text n formatted with the arguments (strings and integers). A text that is no format, or whose
// conversions are not those of the arguments, is given as it stands.
template <typename... Args>
std::string FormatLanguageText(int n, const Args&... args) {
  static constexpr char kinds[] = {detail::FormatKind<Args>()..., '\0'};
  return detail::FormatCheckedText(n, kinds, detail::FormatArgument(args)...);
}

}  // namespace config
