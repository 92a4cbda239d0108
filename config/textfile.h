// Line reading for the program's own text files (language, colours, templates, settings).
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace config {

// The next line without its CR/LF, cut to maxLength characters. A longer line is still one line: the
// rest is skipped, so an overlong line never turns into extra lines. Nothing at the end of the file.
std::optional<std::string> ReadTextLine(platform::File& file, size_t maxLength = 255);

// Key = value readers: the text after the first "=", leading blanks and tabs skipped.
std::string KeyValueString(const std::string& line, size_t size);
uint16_t KeyValueNumber(const std::string& line);
bool KeyValueYesNo(const std::string& line);

}  // namespace config
