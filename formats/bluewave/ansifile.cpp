// The raw text of the selected message, for the ANSI viewer.
#include <algorithm>
#include <vector>

#include "config/configrecord.h"
#include "formats/bluewave/bluewavepacket.h"

namespace formats {

std::optional<std::string> BlueWavePacket::WriteAnsiFile() {
  std::string path = std::string(config::Cfg().workDir) + "TMP_ANSI.";
  platform::File out;
  if (!out.Open(path, "wb")) return std::nullopt;
  // The text length counts the leading blank, so the text proper is one byte shorter than it; a text
  // that does not start with the blank is whole.
  uint32_t offset = selection.textOffset, length = selection.textLength;
  ClipText(offset, length);
  char first = 0;
  const bool readable = length > 0 && MessageFile() && MessageFile().Seek(offset) && MessageFile().ReadExact(&first, 1);
  const uint32_t skip = first == ' ' ? 1 : 0;
  if (readable && length > skip && MessageFile().Seek(int64_t(offset) + skip)) {
    std::vector<char> block(4096);
    for (int64_t left = length - skip; left > 0;) {
      size_t got = MessageFile().Read(block.data(), size_t(std::min<int64_t>(left, int64_t(block.size()))));
      if (got == 0 || !out.Write(block.data(), got)) break;
      left -= int64_t(got);
    }
  }
  out.Close();
  return path;
}

}  // namespace formats
