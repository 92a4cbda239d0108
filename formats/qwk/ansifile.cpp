// The raw text of the selected message, for the ANSI viewer.
#include <algorithm>
#include <vector>

#include "config/configrecord.h"
#include "formats/qwk/qwkpacket.h"

namespace formats {

std::optional<std::string> QwkPacket::WriteAnsiFile() {
  const std::string path = platform::FieldText(config::Cfg().workDir) + "TMP_ANSI.";
  platform::File out;
  if (!out.Open(path, "wb")) return std::nullopt;
  // SelectMessage kept the range inside MESSAGES.DAT; a range from elsewhere is cut at its end too.
  const int64_t end = std::min<int64_t>(int64_t(selection.textOffset) + selection.textLength, messagesSize_);
  if (end > int64_t(selection.textOffset) && MessageFile() && MessageFile().Seek(selection.textOffset)) {
    std::vector<char> block(4096);
    for (int64_t left = end - selection.textOffset; left > 0;) {
      const size_t got = MessageFile().Read(block.data(), size_t(std::min<int64_t>(left, int64_t(block.size()))));
      if (got == 0 || !out.Write(block.data(), got)) break;
      left -= int64_t(got);
    }
  }
  out.Close();
  return path;
}

}  // namespace formats
