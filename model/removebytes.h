// Taking a byte range out of an open file.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace model {

// Moves the bytes after the range down over it and shortens the file by its length. The file is shortened
// only when every following byte has moved, so a failure part-way never cuts off bytes that are still
// needed. False when the range is not inside the file or anything fails.
bool RemoveFileRange(platform::File& file, int64_t offset, int64_t length);

}  // namespace model
