#include "tools/builders/benchmeter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace builders {

long StatusKb(const char* key) {
  long value = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, n) == 0) value = std::atol(line + n);
    std::fclose(f);
  }
  return value;
}

long long BytesRead() {
  long long value = 0;
  if (std::FILE* f = std::fopen("/proc/self/io", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "rchar:", 6) == 0) value = std::atoll(line + 6);
    std::fclose(f);
  }
  return value;
}

void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace builders
