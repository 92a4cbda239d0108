// A read-only window on a file's bytes, for reading a large file once from start to end: the window is
// mapped into memory where the system allows it (no copy, and only the window counts as resident), else
// read into a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace platform {

class FileWindow {
 public:
  // Window sizes are a multiple of this, so that every window starts where a mapping may.
  static constexpr size_t kGranule = 1 << 18;

  FileWindow() = default;
  ~FileWindow() { Release(); }
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  // The bytes from offset (a multiple of kGranule) on, at most length of them, up to the end of the file
  // as it is now; got tells how many. Null when none can be had. The previous window goes.
  const uint8_t* View(File& file, int64_t offset, size_t length, size_t& got);
  void Release();

 private:
  void* mapped_ = nullptr;
  size_t mappedLength_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace platform
