#include <cstdio>

#include "platform/terminal_console.h"

namespace platform {

bool StartTerminalConsole(const char* program) {
  std::string error;
  auto console = CreateTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  if (console->Columns() < 80 || console->Rows() < 25) {
    const int columns = console->Columns(), rows = console->Rows();
    console->Shutdown();
    std::fprintf(stderr, "%s: the terminal has %d x %d characters; Corvalind/386 needs at least 80 x 25.\n", program,
                 columns, rows);
    return false;
  }
  InstallTerminalRestoreHandlers();
  SetActiveConsole(std::move(console));
  return true;
}

}  // namespace platform
