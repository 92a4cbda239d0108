// The area change file: what the user wants changed in the board's list of areas sent to him, one byte
// per area ("OFFLINE.TMP" in the work directory; byte k - 1 belongs to area k). The offline configuration
// and the area-change screen make it afresh each time they are entered; a format's LoadOfflineConfig fills
// it from the board's files and its SaveOfflineConfig writes the changes in the board's own form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace model {

inline constexpr uint8_t kAreaUnchanged = 0, kAreaAdd = 1, kAreaDrop = 2;
inline constexpr const char* kAreaChangeFileName = "OFFLINE.TMP";
inline constexpr uint32_t kAreaChangeWindowSize = 1024;

class AreaChangeFile {
 public:
  AreaChangeFile() = default;
  ~AreaChangeFile() { Close(); }
  AreaChangeFile(const AreaChangeFile&) = delete;
  AreaChangeFile& operator=(const AreaChangeFile&) = delete;

  // Creates the file in the work directory with areaCount zero bytes; false (and closed) when the file
  // cannot be made or its window cannot be allocated.
  bool Create(uint32_t areaCount);
  // Closes and removes the file: it is only a go-between and must not travel into a packet.
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  uint32_t Count() const { return count_; }
  const std::string& Path() const { return path_; }

  // The byte of area (1-based); kAreaUnchanged outside the file or when it cannot be read.
  uint8_t Get(uint32_t area);
  // Writes the byte of area at once; false outside the file or when the write fails.
  bool Set(uint32_t area, uint8_t change);

 private:
  bool Load(uint32_t area);

  platform::File file_;
  std::string path_;
  uint32_t count_ = 0;
  std::vector<uint8_t> window_;  // bytes of areas windowFirst_ .. windowFirst_ + windowCount_ - 1
  uint32_t windowFirst_ = 1, windowCount_ = 0;
};

// The one area change file of the offline configuration that runs.
AreaChangeFile& AreaChanges();

}  // namespace model
