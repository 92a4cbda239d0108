// Building a SOUP area's index file from its message file, in one sequential pass: each message's start,
// its length and what its header block says (Subject, From, Date, Lines), one text line per message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace formats::soup {

inline constexpr size_t kLineBufferSize = 8192;  // longest line read, with room for its end
inline constexpr uint32_t kMaxAreaMessages = 65535;  // what an area index record counts

// Reads a file from start to end through a buffer of its own: lines, exact byte runs and forward skips.
class SequentialReader {
 public:
  explicit SequentialReader(platform::File& file, size_t bufferSize = 65536);
  int64_t Position() const { return position_; }
  bool AtEnd();
  // The next line without its LF, of at most kLineBufferSize - 1 bytes (the rest of a longer line is passed
  // over), never reading at or past limit (-1: no limit). False when nothing was left to read.
  bool ReadLine(std::string& line, int64_t limit = -1);
  // Exactly n bytes; false (nothing taken) when fewer are left.
  bool ReadExact(uint8_t* out, size_t n);
  // Moves forward to position (never back).
  void SkipTo(int64_t position);

 private:
  bool Fill();
  platform::File& file_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0, got_ = 0;
  int64_t position_ = 0;
  bool eof_ = false;
};

// What the header block of one message says; only lines before the first empty line count, and a line
// starting with a blank or tab continues the header before it.
class HeaderScan {
 public:
  // False once the header block has ended.
  bool Line(std::string_view line);
  bool Done() const { return done_; }
  std::string subject, from, date;
  uint32_t lines = 0;

 private:
  std::string* continued_ = nullptr;
  bool done_ = false;
};

// One index line as this program writes it (tabs and line ends inside the fields become blanks; subject,
// from and date cut to 199, 99 and 49 characters).
std::string IndexLine(uint64_t offset, const HeaderScan& facts, uint64_t length);

// Whether a line is a message separator of the format letter ("u", "m", "M"); binary areas have none.
bool IsSeparatorLine(char format, std::string_view line);

// Reads message file msg of format letter `format` and writes its index to idx; the number of index lines
// written (at most kMaxAreaMessages). Binary ("b", "B") and news-batch ("u") messages are records: their
// length is read and their bytes are passed over, never read as lines. Mailbox messages ("m", "M") run
// from one separator line to the next, or to the end of the file. A length is always that of the bytes
// after the separator line or length bytes; a message without any is left out.
uint32_t BuildIndex(platform::File& msg, char format, platform::File& idx);

}  // namespace formats::soup
