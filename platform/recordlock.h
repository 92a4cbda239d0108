// The write lock of a JAM message base: an fcntl record lock on the first byte of its header file, as
// other JAM programs on this system take it. A record lock belongs to the process, and closing any
// handle of the file in the process drops it: the file stays open through the handle given here until
// the lock is released.
#pragma once

#include "platform/files.h"

namespace platform {

class FirstByteLock {
 public:
  FirstByteLock() = default;
  ~FirstByteLock() { Release(); }
  FirstByteLock(const FirstByteLock&) = delete;
  FirstByteLock& operator=(const FirstByteLock&) = delete;

  // Tries to lock the first byte of the open file, tries times in a row with waitMs between them; false
  // when another process held it every time (or the file is not open). A lock held before is released.
  bool Take(File& file, int tries, int waitMs);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
