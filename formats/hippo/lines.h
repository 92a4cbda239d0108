// Reading the board's text file line by line, in one sequential pass: a line is read whole, however long
// it is, and a CR before its LF belongs to the line end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace formats::hippo {

class LineReader {
 public:
  explicit LineReader(platform::File& file);

  // The next line without its line end; at most keep bytes of it are kept, the rest is passed over.
  // False at the end of the file.
  bool Next(std::string& line, size_t keep = kKeptLength);
  // The next line whole, with lineEnd instead of its own line end, appended to pending, which goes to out
  // whenever it grows long (written turns false when a write fails); bytes grows by the line's bytes.
  // False at the end of the file.
  bool CopyLine(std::string& pending, platform::File& out, uint64_t& bytes, bool& written,
                std::string_view lineEnd = "\r");
  // Passes over the next line; false at the end of the file.
  bool Skip();
  bool AtEnd();
  // Starts again from the beginning of the file.
  void Rewind();

  static constexpr size_t kKeptLength = 1024;
  static constexpr size_t kFlushLength = 64 * 1024;

 private:
  bool Fill();
  // Reads up to the next LF; each piece of the line goes to take(data, length). False at the end.
  template <typename Take>
  bool ReadLine(Take take);

  platform::File& file_;
  std::vector<char> buffer_;
  size_t at_ = 0, end_ = 0;
  bool eof_ = false;
};

}  // namespace formats::hippo
