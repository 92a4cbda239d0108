#include <cctype>

#include "config/configrecord.h"
#include "config/startup.h"

namespace config {
namespace {
constexpr size_t kLongestPacketName = 255;
}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  StartupState& s = Startup();
  for (const std::string& argument : arguments) {
    if (!argument.empty() && (argument[0] == '/' || argument[0] == '-')) {
      char letter = argument.size() > 1 ? char(std::tolower(static_cast<unsigned char>(argument[1]))) : 0;
      switch (letter) {
        case 'v':
          s.keepStartupVideoMode = true;
          break;
        case 'c':
          Config().configFileName = argument.substr(2);
          break;
        case 'm':  // a monochrome adapter: the terminal shows what it can
        case 't':
          break;
        default:
          return CommandLineResult::Help;
      }
    } else {
      // Packet names are as long as the file system lets them be, not 8.3.
      if (argument.size() > kLongestPacketName) return CommandLineResult::Help;
      s.commandLinePacket = argument;
    }
  }
  return CommandLineResult::Run;
}

}  // namespace config
