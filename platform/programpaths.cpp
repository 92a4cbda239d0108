#include "platform/programpaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {
std::string WithSeparator(std::string dir) {
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}
}  // namespace

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return WithSeparator(home);
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return WithSeparator(entry->pw_dir);
  return "/";
}

std::string ProgramDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  std::string path(buffer.data(), size_t(n));
  const size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
