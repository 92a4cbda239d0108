// The libFuzzer entry of fuzz_<family>: COR_FUZZ_FAMILY names the target the program runs. With
// COR_FUZZ_SEEDS set to a directory, the target's seeds are written there first.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/fuzztarget.h"

namespace {

const fuzz::Target& TheTarget() {
  static const fuzz::Target* target = fuzz::FindTarget(COR_FUZZ_FAMILY);
  if (!target) {
    std::fprintf(stderr, "no fuzz target %s\n", COR_FUZZ_FAMILY);
    std::abort();
  }
  return *target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("COR_FUZZ_SEEDS")) {
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const std::string& seed : TheTarget().seeds()) {
      std::ofstream(std::string(dir) + "/seed-" + std::to_string(++n), std::ios::binary) << seed;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput(TheTarget(), std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
