#include "platform/fileutil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console.h"

namespace platform {
namespace {

constexpr int64_t kMoveChunk = 16384;

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> ReadLine(File& file, size_t size) {
  std::FILE* f = file.Handle();
  if (!f) return std::nullopt;
  // Like fgets: at most size-1 characters, up to and including a line feed.
  size_t limit = size > 1 ? size - 1 : 1;
  std::string line;
  int c = EOF;
  while (line.size() < limit && (c = getc_unlocked(f)) != EOF) {
    line += char(c);
    if (c == '\n') break;
  }
  if (line.empty()) return std::nullopt;
  size_t cut = line.find_first_of("\r\n");
  if (cut != std::string::npos) line.resize(cut);
  return line;
}

bool FileExists(const std::string& name) {
  if (name.empty() || name.back() == kPathSeparator) return false;
  size_t slash = name.rfind(kPathSeparator);
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (HasWildcards(last)) {
    std::string dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    return !FindFiles(dir, last).empty();
  }
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  if (path.empty()) return true;
  struct stat st;
  return ::stat(ResolvePath(WithoutTrailingSeparators(path)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakePath(const std::string& path) {
  std::string target = WithoutTrailingSeparators(path);
  if (target.empty() || target == "/") return DirExists(target);
  // Each new component goes below the directory as it is really named, so a prefix that only matched
  // ignoring case still leads to the right place.
  std::string built = target[0] == kPathSeparator ? "/" : "";
  size_t start = built.size();
  while (start < target.size()) {
    size_t slash = target.find(kPathSeparator, start);
    if (slash == std::string::npos) slash = target.size();
    std::string component = target.substr(start, slash - start);
    start = slash + 1;
    if (component.empty()) continue;
    std::string next = built + component;
    if (!DirExists(next)) {
      if (!CreateDirectory(next)) return false;
    } else {
      next = ResolvePath(next);
    }
    built = next + kPathSeparator;
  }
  return DirExists(target);
}

bool CopyFile(const std::string& source, const std::string& target) {
  File in(source, "rb");
  if (!in) return false;
  // Copying a file onto itself would empty it.
  struct stat a, b;
  if (::stat(target.c_str(), &b) == 0 && ::fstat(::fileno(in.Handle()), &a) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino)
    return true;
  File out(target, "wb");
  if (!out) return false;
  std::vector<char> block(4096);
  for (;;) {
    size_t n = in.Read(block.data(), block.size());
    out.Write(block.data(), n);
    if (n < block.size()) break;
  }
  return true;
}

bool FilesIdentical(const std::string& first, const std::string& second) {
  File a(first, "rb");
  File b(second, "rb");
  if (!a || !b) return true;
  std::vector<char> blockA(2048), blockB(2048);
  for (;;) {
    size_t na = a.Read(blockA.data(), blockA.size());
    size_t nb = b.Read(blockB.data(), blockB.size());
    if (na != nb || std::memcmp(blockA.data(), blockB.data(), na) != 0) return false;
    if (na < blockA.size()) return true;
  }
}

bool InsertFileBytes(File& file, int64_t offset, int64_t gap, int64_t size) {
  if (!file || offset < 0 || gap < 0 || size <= offset) return false;
  std::vector<char> chunk(size_t(std::min(kMoveChunk, size - offset)));
  // From the end backwards, so nothing is overwritten before it has moved.
  int64_t pos = size;
  while (pos > offset) {
    int64_t n = std::min(kMoveChunk, pos - offset);
    pos -= n;
    if (!file.Seek(pos) || !file.ReadExact(chunk.data(), size_t(n))) return false;
    if (!file.Seek(pos + gap) || !file.Write(chunk.data(), size_t(n))) return false;
  }
  return file.Flush();
}

bool DeleteFileBytes(File& file, int64_t offset, int64_t length, int64_t size) {
  if (!file || offset < 0 || length < 0) return false;
  int64_t from = offset + length;
  if (from >= size) return false;
  std::vector<char> chunk(size_t(std::min(kMoveChunk, size - from)));
  // From the front forwards, so nothing is overwritten before it has moved.
  for (int64_t done = 0; from + done < size;) {
    int64_t n = std::min(kMoveChunk, size - from - done);
    if (!file.Seek(from + done) || !file.ReadExact(chunk.data(), size_t(n))) return false;
    if (!file.Seek(offset + done) || !file.Write(chunk.data(), size_t(n))) return false;
    done += n;
  }
  return file.Flush();
}

void UniqueFileName(std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%03i", i);
    std::string candidate = name + number;
    if (!FileExists(candidate)) {
      name = candidate;
      return;
    }
  }
  ActiveConsole().Shutdown();
  std::printf("Sorry! You have all 1000 files used for packet: %s\n", name.c_str());
  std::printf("Delete some of them and try again. Press enter.\n");
  std::fflush(stdout);
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
  std::exit(1);
}

int ParseAddress(std::string text, uint16_t& zone, uint16_t& net, uint16_t& node, uint16_t& point) {
  for (char separator : {':', '/', '.'}) {
    size_t at = text.find(separator);
    if (at != std::string::npos) text[at] = ' ';
  }
  unsigned short z = 0, n = 0, f = 0, p = 0;
  int count = std::sscanf(text.c_str(), "%hu %hu %hu %hu", &z, &n, &f, &p);
  zone = z;
  net = n;
  node = f;
  point = p;
  return count < 0 ? 0 : count;
}

bool IsFidoAddress(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Each number is followed by its separator; the point and its "." are optional.
  const char separators[] = {':', '/', '.', '\0'};
  size_t at = 0;
  for (int field = 0; field < 4; ++field) {
    uint32_t value = 0;
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + uint32_t(text[at++] - '0');
      if (value > 65535) return false;
    }
    if (at == start) return false;
    if (at == text.size()) return field >= 2;
    if (text[at++] != separators[field]) return false;
  }
  return false;
}

int32_t MbfToLong(uint32_t value) {
  int exponent = int(value >> 24);
  if (exponent == 0) return 0;
  uint64_t mantissa = (value & 0x7FFFFFu) | 0x800000u;
  int shift = exponent - 152;
  if (shift > 0)
    mantissa = shift < 40 ? mantissa << shift : 0;
  else if (shift < 0)
    mantissa = -shift < 32 ? mantissa >> -shift : 0;
  uint32_t bits = uint32_t(mantissa);
  if (value & 0x800000u) bits = 0u - bits;
  return int32_t(bits);
}

uint32_t LongToMbf(int32_t number) {
  if (number == 0) return 0;
  bool negative = number < 0;
  uint32_t magnitude = negative ? 0u - uint32_t(number) : uint32_t(number);
  uint32_t exponent = 152;
  while (magnitude < 0x800000u) {
    magnitude <<= 1;
    --exponent;
  }
  while (magnitude > 0xFFFFFFu) {
    magnitude >>= 1;
    ++exponent;
  }
  return (exponent << 24) | (negative ? 0x800000u : 0u) | (magnitude & 0x7FFFFFu);
}

}  // namespace platform
