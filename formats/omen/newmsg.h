// Reading the newmsg file: the header line of a message, and lines read in one sequential pass.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "platform/files.h"

namespace formats::omen {

// What a header line ("\x01#number  area:name  date  time  links  (P)") says.
struct HeaderLine {
  uint32_t number = 0;
  std::string areaText;  // the area number as written before ":"
  std::string date, time;
  uint32_t replyTo = 0, nextReply = 0;
  bool isPrivate = false;
};
// Nothing when the line is no header line (it must start with character 1 and "#").
std::optional<HeaderLine> ParseHeaderLine(std::string_view line);

// The area number of a header or a list as the area records write it ("%u"); the text itself when it is
// no number.
std::string AreaKey(std::string_view text);
// The value of an area key; 0 when it is no number.
uint32_t AreaValue(std::string_view key);

// Lines of a file, each without its line end (LF, or CR LF). A line longer than the buffer comes in
// pieces of kLongestLine bytes, so memory stays small whatever the file holds.
class LineReader {
 public:
  static constexpr size_t kLongestLine = 4096;
  explicit LineReader(platform::File& file) : file_(file), buffer_(64 * 1024) {}
  bool Next(std::string& line);

 private:
  platform::File& file_;
  std::vector<char> buffer_;
  size_t at_ = 0, end_ = 0;
  bool eof_ = false;
};

struct SystemArea;
// The area record of a system file record, named from bnames (board number -> name) when it is there.
model::AreaRecord AreaOf(const SystemArea& area, const std::map<uint32_t, std::string>& names);

}  // namespace formats::omen
