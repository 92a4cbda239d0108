#include "platform/recordlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {
namespace {

bool SetFirstByteLock(int fd, short type) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return fcntl(fd, F_SETLK, &lock) == 0;
}

}  // namespace

bool FirstByteLock::Take(File& file, int tries, int waitMs) {
  Release();
  if (!file) return false;
  const int fd = fileno(file.Handle());
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    if (SetFirstByteLock(fd, F_WRLCK)) {
      fd_ = fd;
      return true;
    }
  }
  return false;
}

void FirstByteLock::Release() {
  if (fd_ < 0) return;
  SetFirstByteLock(fd_, F_UNLCK);
  fd_ = -1;
}

}  // namespace platform
