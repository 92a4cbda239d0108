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
  std::vector<std::string> kept;
  if (keepColours) kept.push_back("colors.cfg");
  // The user's translation tables stay: the shipped ones only start a new installation.
  if (platform::FileExists(dir + "/tables.dat")) kept.push_back("tables.dat");
  if (!kept.empty()) {
    argv.push_back("-x");
    argv.insert(argv.end(), kept.begin(), kept.end());
  }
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
