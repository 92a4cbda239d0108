// Files and names. Boards write names in any case, so every lookup of an existing file goes through one
// case-insensitive resolver; files the program creates get exactly the names it gives them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The platform's directory separator; every configured directory ends with it.
inline constexpr char kPathSeparator = '/';

// The path of an existing file or directory whose last components match path ignoring case; path itself
// when nothing matches (so a file about to be created gets the name as given). An exact match wins.
std::string ResolvePath(const std::string& path);

// Whether a name taken from a packet, a board or a record names a file of a directory itself once joined
// to it: not empty, not ".", and holding no '/', no '\\' (a DOS separator the board may have meant), no ".."
// and no NUL.
bool IsPlainFileName(std::string_view name);
// A plain file name without '*' or '?', which FileExists and FindFiles would take as a pattern.
inline bool IsPlainLiteralFileName(std::string_view name) {
  return IsPlainFileName(name) && name.find_first_of("*?") == std::string_view::npos;
}

// DOS wildcard rules for names: see the definition for the walk. An empty pattern list matches everything;
// patterns are separated by single blanks.
bool MatchWildcards(std::string_view name, std::string_view patterns);

struct DirEntry {
  std::string name;  // the name as on disk
  bool isDirectory = false;
  uint64_t size = 0;
  int64_t time = 0;  // modification time in program seconds (see clock.h)
};

// Entries of directory dir (empty: the current directory) whose names match the DOS wildcard pattern list.
// Plain files only, unless withDirectories; "." and ".." are never listed. Sorted by name.
std::vector<DirEntry> FindFiles(const std::string& dir, std::string_view patterns, bool withDirectories = false);

// Removes every entry of dir that is neither a plain file nor a directory: symbolic links (never followed),
// pipes, devices. An archiver may unpack such entries, and through them a name of the directory would lead
// to some other place.
void RemoveSpecialFiles(const std::string& dir);

// The bytes of the plain files in dir and all its subdirectories (links are not followed); what vanishes
// while they are counted is left out.
int64_t DirectorySize(const std::string& dir);
// Removes everything in dir, subdirectories with their contents (a link is removed, never followed); dir
// itself stays. Nothing for an empty path.
void RemoveDirectoryContents(const std::string& dir);

// Size in bytes, or -1 when the file does not exist.
int64_t FileSize(const std::string& path);
// Modification time in program seconds, or -1.
int64_t FileTime(const std::string& path);
// Sets the modification time (program seconds); false on failure.
bool SetFileTime(const std::string& path, int64_t time);
// What an unpacker gives a file it wrote: permissions and access and modification times in the system's
// own seconds (not the program's local seconds).
bool SetUnpackedFileFacts(const std::string& path, uint32_t permissions, int64_t accessTime, int64_t modifiedTime);
// The permissions the process gives new files (the complement of its umask).
uint32_t NewFilePermissionMask();
// A date and time of the local time zone in the system's own seconds, as a DOS archive's times are read.
int64_t LocalTimeToSystemSeconds(int year, int month, int day, int hour, int minute, int second);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool TruncateFile(const std::string& path, int64_t size);
bool CreateDirectory(const std::string& path);
std::string CurrentDirectory();  // ends with the separator
bool ChangeDirectory(const std::string& path);

// An open file; closed when it goes out of scope. Modes are those of fopen ("rb", "r+b", "wb", "ab").
// Opening for reading or update finds the name case-insensitively.
class File {
 public:
  File() = default;
  File(const std::string& path, const char* mode) { Open(path, mode); }
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : f_(other.f_) { other.f_ = nullptr; }
  File& operator=(File&& other) noexcept;

  bool Open(const std::string& path, const char* mode);
  void Close();
  bool IsOpen() const { return f_ != nullptr; }
  explicit operator bool() const { return f_ != nullptr; }
  std::FILE* Handle() const { return f_; }

  size_t Read(void* buffer, size_t bytes);  // bytes actually read
  bool ReadExact(void* buffer, size_t bytes) { return Read(buffer, bytes) == bytes; }
  bool Write(const void* buffer, size_t bytes);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  bool Seek(int64_t offset);
  int64_t Tell() const;
  int64_t Size() const;
  bool Truncate(int64_t size);
  bool Flush();

 private:
  std::FILE* f_ = nullptr;
};

}  // namespace platform
