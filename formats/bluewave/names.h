// Names that come from inside a packet.
#pragma once

#include <string_view>

namespace formats::bluewave {

// A name from a packet is used for a file only when it names a file of the directory itself: not empty,
// no separator, no "..", no NUL.
inline bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace formats::bluewave
