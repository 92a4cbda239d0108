// The raw text of the selected message, for the ANSI viewer.
#include "formats/bluewave/bluewavepacket.h"

namespace formats {

std::optional<std::string> BlueWavePacket::WriteAnsiFile() {
  // The text length counts the leading blank, so the text proper is one byte shorter than it; a text
  // that does not start with the blank is whole.
  uint32_t offset = selection.textOffset, length = selection.textLength;
  ClipText(offset, length);
  char first = 0;
  const bool readable = length > 0 && MessageFile() && MessageFile().Seek(offset) && MessageFile().ReadExact(&first, 1);
  const uint32_t skip = readable && first == ' ' ? 1 : 0;
  if (!readable) length = 0;
  return WriteAnsiRange(int64_t(offset) + skip, int64_t(offset) + length);
}

}  // namespace formats
