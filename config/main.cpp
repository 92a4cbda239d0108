// cor386: the reader on a real terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "config/startup.h"
#include "platform/console.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  std::string error;
  auto console = platform::CreateTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "cor386: %s\n", error.c_str());
    return 1;
  }
  if (console->Columns() < 80 || console->Rows() < 25) {
    int columns = console->Columns(), rows = console->Rows();
    console->Shutdown();
    std::fprintf(stderr, "cor386: the terminal has %d x %d characters; Corvalind/386 needs at least 80 x 25.\n",
                 columns, rows);
    return 1;
  }
  platform::InstallTerminalRestoreHandlers();
  platform::SetActiveConsole(std::move(console));

  std::vector<std::string> arguments(argv + 1, argv + argc);
  config::RunResult result = config::RunCorvalind(arguments);
  platform::ActiveConsole().Shutdown();
  if (result.thanks) std::printf("Thanks for using Corvalind/386!\n");
  return result.exitCode;
}
