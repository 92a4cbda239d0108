// The raw text of the selected message, for the ANSI viewer.
#include <algorithm>

#include "formats/qwk/qwkpacket.h"

namespace formats {

std::optional<std::string> QwkPacket::WriteAnsiFile() {
  // SelectMessage kept the range inside MESSAGES.DAT; a range from elsewhere is cut at its end too.
  const int64_t end = std::min<int64_t>(int64_t(selection.textOffset) + selection.textLength, messagesSize_);
  return WriteAnsiRange(selection.textOffset, end);
}

}  // namespace formats
