// The raw bytes of the selected message for the ANSI viewer, as the formats that keep texts in a file of
// their own hand them out.
#include <algorithm>
#include <vector>

#include "config/configrecord.h"
#include "model/mailpacket.h"

namespace model {

std::optional<std::string> MailPacket::WriteAnsiRange(int64_t offset, int64_t end) {
  const std::string path = platform::FieldText(config::Cfg().workDir) + "TMP_ANSI.";
  platform::File out;
  if (!out.Open(path, "wb")) return std::nullopt;
  if (end > offset && offset >= 0 && messageFile_ && messageFile_.Seek(offset)) {
    std::vector<char> block(4096);
    for (int64_t left = end - offset; left > 0;) {
      const size_t got = messageFile_.Read(block.data(), size_t(std::min<int64_t>(left, int64_t(block.size()))));
      if (got == 0 || !out.Write(block.data(), got)) break;
      left -= int64_t(got);
    }
  }
  out.Close();
  return path;
}

}  // namespace model
