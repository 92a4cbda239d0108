#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/clock.h"
#include "platform/textutil.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name equals name ignoring case (the first in name order, for a stable answer).
// When mustBeDirectory, only directories count, since further components follow.
std::string FindIgnoringCase(const std::string& dir, const std::string& name, bool mustBeDirectory) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::vector<std::string> candidates;
  while (dirent* e = ::readdir(d))
    if (SameIgnoringCase(e->d_name, name)) candidates.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(candidates.begin(), candidates.end());
  for (const std::string& c : candidates)
    if (!mustBeDirectory || IsDirectory(dir + c)) return c;
  return {};
}

// One pattern of a list, walked against the name. Returns false on a mismatch; otherwise sets decided and
// returns the pattern's verdict.
bool WalkPattern(std::string_view name, std::string_view pattern, bool& decided) {
  size_t pos = 0;
  bool star = false;
  const size_t end = name.size();
  for (char p : pattern) {
    if (p == '*') {
      size_t dot = name.rfind('.');
      pos = (dot != std::string_view::npos && dot >= pos) ? dot : end;
      star = true;
    } else if (p == '.') {
      if (pos < end) {
        if (name[pos] != '.') return false;
        ++pos;
      }
      star = false;
    } else if (p == '?') {
      if (pos < end) ++pos;
      star = false;
    } else {
      if (pos >= end ||
          std::tolower(static_cast<unsigned char>(name[pos])) != std::tolower(static_cast<unsigned char>(p)))
        return false;
      ++pos;
      star = false;
    }
  }
  decided = true;
  return pos == end || star;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  size_t start = resolved.size();
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    bool last = slash == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : slash - start);
    start = last ? path.size() : slash + 1;
    // Only separators may follow: this is still the last real component.
    if (path.find_first_not_of('/', start) == std::string::npos) last = true;
    if (component.empty()) continue;
    if (!Exists(resolved + component)) {
      std::string found = FindIgnoringCase(resolved, component, !last);
      if (found.empty()) return path;
      component = found;
    }
    resolved += component;
    if (!last) resolved += '/';
  }
  if (path.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool MatchWildcards(std::string_view name, std::string_view patterns) {
  bool any = false;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t blank = patterns.find(' ', start);
    if (blank == std::string_view::npos) blank = patterns.size();
    std::string_view pattern = patterns.substr(start, blank - start);
    start = blank + 1;
    // Doubled, leading or trailing blanks are not patterns of their own.
    if (pattern.empty()) continue;
    any = true;
    bool decided = false;
    bool result = WalkPattern(name, pattern, decided);
    if (decided) return result;
  }
  return !any;
}

std::vector<DirEntry> FindFiles(const std::string& dir, std::string_view patterns, bool withDirectories) {
  std::vector<DirEntry> found;
  std::string base = dir.empty() ? std::string() : ResolvePath(dir);
  if (!base.empty() && base.back() != '/') base += '/';
  DIR* d = ::opendir(base.empty() ? "." : base.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchWildcards(name, patterns)) continue;
    struct stat st;
    if (::stat((base + name).c_str(), &st) != 0) continue;
    bool isDir = S_ISDIR(st.st_mode);
    if (isDir ? !withDirectories : !S_ISREG(st.st_mode)) continue;
    found.push_back(DirEntry{name, isDir, isDir ? 0 : uint64_t(st.st_size), int64_t(st.st_mtime) + LocalOffset()});
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return found;
}

void RemoveSpecialFiles(const std::string& dir) {
  std::string base = dir.empty() ? std::string() : ResolvePath(dir);
  if (!base.empty() && base.back() != '/') base += '/';
  DIR* d = ::opendir(base.empty() ? "." : base.c_str());
  if (!d) return;
  std::vector<std::string> special;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::lstat((base + name).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
      special.push_back(name);
  }
  ::closedir(d);
  for (const std::string& name : special) ::unlink((base + name).c_str());
}

int64_t DirectorySize(const std::string& dir) {
  std::string base = dir.empty() ? std::string(".") : ResolvePath(dir);
  if (base.back() != '/') base += '/';
  DIR* d = ::opendir(base.c_str());
  if (!d) return 0;
  int64_t total = 0;
  std::vector<std::string> below;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::lstat((base + name).c_str(), &st) != 0) continue;  // gone meanwhile
    if (S_ISREG(st.st_mode)) total += int64_t(st.st_size);
    if (S_ISDIR(st.st_mode)) below.push_back(base + name);
  }
  ::closedir(d);
  for (const std::string& sub : below) total += DirectorySize(sub);
  return total;
}

void RemoveDirectoryContents(const std::string& dir) {
  if (dir.empty()) return;
  std::string base = ResolvePath(dir);
  if (base.back() != '/') base += '/';
  DIR* d = ::opendir(base.c_str());
  if (!d) return;
  std::vector<std::pair<std::string, bool>> entries;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::lstat((base + name).c_str(), &st) == 0) entries.emplace_back(base + name, S_ISDIR(st.st_mode));
  }
  ::closedir(d);
  for (const auto& [path, isDir] : entries) {
    if (isDir) {
      RemoveDirectoryContents(path);
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

int64_t FileTime(const std::string& path) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return -1;
  return int64_t(st.st_mtime) + LocalOffset();
}

bool SetFileTime(const std::string& path, int64_t time) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = time_t(time - LocalOffset());
  times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, ResolvePath(path).c_str(), times, 0) == 0;
}

bool SetUnpackedFileFacts(const std::string& path, uint32_t permissions, int64_t accessTime, int64_t modifiedTime) {
  struct timespec times[2];
  times[0].tv_sec = time_t(accessTime);
  times[0].tv_nsec = 0;
  times[1].tv_sec = time_t(modifiedTime);
  times[1].tv_nsec = 0;
  const bool moded = ::chmod(path.c_str(), mode_t(permissions & 07777)) == 0;
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 && moded;
}

uint32_t NewFilePermissionMask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return uint32_t(~mask) & 0777;
}

int64_t LocalTimeToSystemSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return int64_t(std::mktime(&tm));
}

bool RemoveFile(const std::string& path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(ResolvePath(from).c_str(), to.c_str()) == 0;
}

bool TruncateFile(const std::string& path, int64_t size) {
  return size >= 0 && ::truncate(ResolvePath(path).c_str(), off_t(size)) == 0;
}

bool CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && IsDirectory(path);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return "./";
  std::string dir = buffer;
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

bool ChangeDirectory(const std::string& path) {
  if (path.empty()) return true;
  return ::chdir(ResolvePath(path).c_str()) == 0;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    f_ = other.f_;
    other.f_ = nullptr;
  }
  return *this;
}

bool File::Open(const std::string& path, const char* mode) {
  Close();
  if (path.empty() || !mode || !*mode) return false;
  const std::string name = mode[0] == 'r' ? ResolvePath(path) : path;
  f_ = std::fopen(name.c_str(), mode);
  if (!f_) return false;
  // A directory opens on Linux but reads fail later; refuse it here.
  struct stat st;
  if (::fstat(::fileno(f_), &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    return false;
  }
  return true;
}

void File::Close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

size_t File::Read(void* buffer, size_t bytes) {
  if (!f_ || bytes == 0) return 0;
  return std::fread(buffer, 1, bytes, f_);
}

bool File::Write(const void* buffer, size_t bytes) {
  if (!f_) return false;
  return bytes == 0 || std::fwrite(buffer, 1, bytes, f_) == bytes;
}

bool File::Seek(int64_t offset) { return f_ && offset >= 0 && ::fseeko(f_, off_t(offset), SEEK_SET) == 0; }

int64_t File::Tell() const { return f_ ? int64_t(::ftello(f_)) : -1; }

int64_t File::Size() const {
  if (!f_) return -1;
  std::fflush(f_);
  struct stat st;
  if (::fstat(::fileno(f_), &st) != 0) return -1;
  return int64_t(st.st_size);
}

bool File::Truncate(int64_t size) {
  if (!f_ || size < 0 || std::fflush(f_) != 0) return false;
  return ::ftruncate(::fileno(f_), off_t(size)) == 0;
}

bool File::Flush() { return f_ && std::fflush(f_) == 0; }

}  // namespace platform
