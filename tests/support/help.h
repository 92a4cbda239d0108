// Looking for the key help window in what a headless console presented.
#pragma once

#include <cctype>
#include <sstream>
#include <string>

#include "platform/headless_console.h"

namespace testsupport {

// The line names keys (not as the end of a longer key name) and, after two or more blanks, what they do.
inline bool HelpLineShows(const std::string& line, const std::string& keys, const std::string& what) {
  for (size_t at = line.find(keys); at != std::string::npos; at = line.find(keys, at + 1)) {
    const char before = at == 0 ? ' ' : line[at - 1];
    if (std::isalnum(static_cast<unsigned char>(before)) || before == '-') continue;
    size_t blanks = at + keys.size();
    while (blanks < line.size() && line[blanks] == ' ') ++blanks;
    if (blanks - (at + keys.size()) >= 2 && line.compare(blanks, what.size(), what) == 0) return true;
  }
  return false;
}

// True when a presented screen holds the help window titled "Keys - screen" with a row that names the
// keys and, after blanks, what they do.
inline bool HelpShows(const platform::HeadlessConsole& console, const std::string& screen, const std::string& keys,
                      const std::string& what) {
  for (const std::string& shown : console.Screens()) {
    if (shown.find("Keys - " + screen) == std::string::npos) continue;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
      if (HelpLineShows(line, keys, what)) return true;
  }
  return false;
}

}  // namespace testsupport
