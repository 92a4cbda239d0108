#include "tools/builders/archive.h"

#include "platform/process.h"

namespace builders {

bool ZipFiles(const std::string& archive, const std::vector<std::string>& files) {
  std::vector<std::string> argv = {"zip", "-j", "-q", "-X", archive};
  argv.insert(argv.end(), files.begin(), files.end());
  return platform::RunArgv(argv, true) == 0;
}

}  // namespace builders
