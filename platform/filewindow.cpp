#include "platform/filewindow.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace platform {

const uint8_t* FileWindow::View(File& file, int64_t offset, size_t length, size_t& got) {
  Release();
  got = 0;
  if (!file || offset < 0 || offset % int64_t(kGranule) != 0) return nullptr;
  const int fd = fileno(file.Handle());
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= offset) return nullptr;
  const size_t want = size_t(std::min<int64_t>(int64_t(length), info.st_size - offset));
  void* mapped = mmap(nullptr, want, PROT_READ, MAP_PRIVATE, fd, off_t(offset));
  if (mapped != MAP_FAILED) {
    mapped_ = mapped;
    mappedLength_ = want;
    got = want;
    return static_cast<const uint8_t*>(mapped);
  }
  // Not mappable (a pipe, an odd file system): read the window instead.
  buffer_.resize(want);
  if (!file.Seek(offset)) return nullptr;
  got = file.Read(buffer_.data(), want);
  return got ? buffer_.data() : nullptr;
}

void FileWindow::Release() {
  if (mapped_) munmap(mapped_, mappedLength_);
  mapped_ = nullptr;
  mappedLength_ = 0;
}

}  // namespace platform
