// The distribution archive and the archiver that unpacks it.
#include "install/installer.h"
#include "platform/fileutil.h"
#include "platform/programpaths.h"

namespace install {

bool ArchiverSucceeded(int result) { return result == 0 || result == 1; }

std::vector<std::string> UnpackCommand(const std::string& archive, const std::string& dir, bool keepColours) {
  // Names starting with "-" would be options to the archiver.
  auto asName = [](const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; };
  std::vector<std::string> argv{"unzip", "-o", asName(archive)};
  if (keepColours) argv.insert(argv.end(), {"-x", "colors.cfg"});
  argv.insert(argv.end(), {"-d", asName(dir)});
  return argv;
}

std::string FindDistributionArchive() {
  const std::string program = platform::ProgramDirectory();
  std::vector<std::string> candidates;
  if (!program.empty()) {
    candidates.push_back(program + kDistributionArchive);
    candidates.push_back(program + "../share/cor386/" + kDistributionArchive);
  }
  candidates.push_back(platform::CurrentDirectory() + kDistributionArchive);
  for (const std::string& candidate : candidates)
    if (platform::FileExists(candidate)) return candidate;
  return candidates.front();
}

}  // namespace install
