#include "formats/hippo/lines.h"

#include <cstring>

namespace formats::hippo {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

LineReader::LineReader(platform::File& file) : file_(file), buffer_(kBufferSize) {}

bool LineReader::Fill() {
  if (at_ < end_) return true;
  if (eof_) return false;
  at_ = 0;
  end_ = file_ ? file_.Read(buffer_.data(), buffer_.size()) : 0;
  if (end_ == 0) eof_ = true;
  return end_ > 0;
}

bool LineReader::AtEnd() { return !Fill(); }

void LineReader::Rewind() {
  at_ = end_ = 0;
  eof_ = false;
  if (file_) file_.Seek(0);
}

template <typename Take>
bool LineReader::ReadLine(Take take) {
  if (!Fill()) return false;
  // A CR at the end of one buffer may be the line end's, with the LF at the start of the next.
  bool heldCr = false;
  while (Fill()) {
    const char* start = buffer_.data() + at_;
    const size_t left = end_ - at_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
    if (heldCr && !(lf == start)) take("\r", 1);
    heldCr = false;
    if (lf) {
      size_t length = size_t(lf - start);
      if (length > 0 && start[length - 1] == '\r') --length;
      take(start, length);
      at_ += size_t(lf - start) + 1;
      return true;
    }
    size_t length = left;
    if (start[length - 1] == '\r') {
      heldCr = true;
      --length;
    }
    take(start, length);
    at_ = end_;
  }
  return true;  // the last line, without a line end
}

bool LineReader::Next(std::string& line, size_t keep) {
  line.clear();
  return ReadLine([&](const char* data, size_t length) {
    if (line.size() < keep) line.append(data, std::min(length, keep - line.size()));
  });
}

bool LineReader::CopyLine(std::string& pending, platform::File& out, uint64_t& bytes, bool& written,
                          std::string_view lineEnd) {
  auto flush = [&] {
    if (written && !pending.empty()) written = out.Write(pending);
    pending.clear();
  };
  const bool got = ReadLine([&](const char* data, size_t length) {
    pending.append(data, length);
    bytes += length;
    if (pending.size() >= kFlushLength) flush();
  });
  if (!got) return false;
  pending += lineEnd;
  bytes += lineEnd.size();
  if (pending.size() >= kFlushLength) flush();
  return true;
}

bool LineReader::Skip() {
  return ReadLine([](const char*, size_t) {});
}

}  // namespace formats::hippo
