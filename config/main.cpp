// cor386: the reader on a real terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "config/startup.h"
#include "install/homesetup.h"
#include "platform/console.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  if (!platform::StartTerminalConsole("cor386")) return 1;
  // A packaged reader started outside an installation finds or sets up the user's own.
  if (!install::EnterHomeInstallation()) {
    platform::ActiveConsole().Shutdown();
    return 1;
  }
  std::vector<std::string> arguments(argv + 1, argv + argc);
  config::RunResult result = config::RunCorvalind(arguments);
  platform::ActiveConsole().Shutdown();
  if (result.thanks) std::printf("Thanks for using Corvalind/386!\n");
  return result.exitCode;
}
