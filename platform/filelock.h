// Advisory locks that tell a copy of the program which files another one (or another program that locks
// the same way) is working on. A lock belongs to the opening that took it, not to the program: another
// opening of the same file sees it, also in this program, until the lock is released or the program ends,
// however it ends.
#pragma once

#include <string>

namespace platform {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;

  // An exclusive record lock (fcntl) on the whole of an existing file, taken without waiting. False when
  // the file cannot be opened or another opening holds a lock on it. A lock held before is released first.
  bool LockFile(const std::string& path);
  // An exclusive lock on a directory (a record lock needs a file opened for writing, which a directory
  // cannot be), taken without waiting; false the same way.
  bool LockDirectory(const std::string& path);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Whether another opening holds a record lock on the file; a file that is missing or cannot be read holds
// none.
bool FileLockedElsewhere(const std::string& path);

}  // namespace platform
