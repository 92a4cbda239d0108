// Code page 437, the character set of the screen cells, in Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point of a code page 437 byte (the control range as the PC screen shows it).
char32_t Cp437ToUnicode(uint8_t ch);
// The code page 437 byte of a code point, or '?' when it has none.
uint8_t UnicodeToCp437(char32_t cp);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// A whole code page 437 text in UTF-8.
std::string Cp437ToUtf8(const std::string& text);

}  // namespace platform
