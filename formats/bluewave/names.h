// Names that come from inside a packet.
#pragma once

#include <string_view>

#include "model/openpacket.h"

namespace formats::bluewave {

// A name from a packet is used for a file only when it names a file of the directory itself: not empty,
// no separator, no "..", no NUL.
inline bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The packet's base name also names the reply packet, and unzip takes '*', '?' and '[' in an archive's
// name as a pattern: with them it would unpack other boards' reply packets as well.
inline bool IsPlainBaseName(std::string_view name) {
  return IsPlainName(name) && name.find_first_of("*?[") == std::string_view::npos && !model::IsReservedBaseName(name);
}

}  // namespace formats::bluewave
