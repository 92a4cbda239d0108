// cor386-install: the installer on a real terminal.
#include <cstdio>

#include "install/installer.h"
#include "platform/console.h"
#include "platform/terminal_console.h"
#include "ui/screen.h"

int main() {
  if (!platform::StartTerminalConsole("cor386-install")) return 1;
  platform::Console& console = platform::ActiveConsole();
  ui::ResetScreen(console.Columns(), console.Rows());
  const install::InstallResult result = install::RunInstaller(install::FindDistributionArchive());
  console.Shutdown();
  std::fprintf(result.exitCode == install::kInstalled ? stdout : stderr, "%s\n", result.message.c_str());
  return result.exitCode;
}
