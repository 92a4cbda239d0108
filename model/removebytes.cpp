// Taking a byte range out of an open file.
#include "model/removebytes.h"

#include "platform/fileutil.h"

namespace model {

bool RemoveFileRange(platform::File& file, int64_t offset, int64_t length) {
  const int64_t size = file.Size();
  if (size < 0 || offset < 0 || length <= 0 || offset + length > size) return false;
  if (offset + length < size && !platform::DeleteFileBytes(file, offset, length, size)) return false;
  return file.Truncate(size - length);
}

}  // namespace model
