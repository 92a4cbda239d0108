// The area change file, read and written through a window of 1024 bytes.
#include "model/areachanges.h"

#include <algorithm>
#include <new>

#include "config/configrecord.h"
#include "platform/endian.h"

namespace model {

bool AreaChangeFile::Create(uint32_t areaCount) {
  Close();
  path_ = platform::FieldText(config::Cfg().workDir) + kAreaChangeFileName;
  try {
    window_.assign(kAreaChangeWindowSize, kAreaUnchanged);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!file_.Open(path_, "w+b")) {
    window_ = {};
    return false;
  }
  // Written a window at a time, so a packet of many thousand areas needs no more memory than a few.
  for (uint32_t done = 0; done < areaCount;) {
    const uint32_t n = std::min(areaCount - done, kAreaChangeWindowSize);
    if (!file_.Write(window_.data(), n)) {
      Close();
      return false;
    }
    done += n;
  }
  if (!file_.Flush()) {
    Close();
    return false;
  }
  count_ = areaCount;
  windowFirst_ = 1;
  windowCount_ = 0;
  return true;
}

void AreaChangeFile::Close() {
  const bool wasOpen = file_.IsOpen();
  file_.Close();
  if (wasOpen) platform::RemoveFile(path_);
  window_ = {};
  count_ = 0;
  windowFirst_ = 1;
  windowCount_ = 0;
}

bool AreaChangeFile::Load(uint32_t area) {
  if (area >= windowFirst_ && area < windowFirst_ + windowCount_) return true;
  const uint32_t first = area - (area - 1) % kAreaChangeWindowSize;
  const uint32_t wanted = std::min(count_ - first + 1, kAreaChangeWindowSize);
  windowFirst_ = first;
  windowCount_ = 0;
  if (!file_.Seek(int64_t(first) - 1)) return false;
  windowCount_ = uint32_t(file_.Read(window_.data(), wanted));
  return area < windowFirst_ + windowCount_;
}

uint8_t AreaChangeFile::Get(uint32_t area) {
  if (!IsOpen() || area == 0 || area > count_ || !Load(area)) return kAreaUnchanged;
  return window_[area - windowFirst_];
}

bool AreaChangeFile::Set(uint32_t area, uint8_t change) {
  if (!IsOpen() || area == 0 || area > count_) return false;
  if (!file_.Seek(int64_t(area) - 1) || !file_.Write(&change, 1) || !file_.Flush()) {
    windowCount_ = 0;  // what the file holds now is not known
    return false;
  }
  if (area >= windowFirst_ && area < windowFirst_ + windowCount_) window_[area - windowFirst_] = change;
  return true;
}

}  // namespace model
