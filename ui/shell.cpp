#include "ui/shell.h"

#include "config/language.h"
#include "platform/files.h"
#include "platform/process.h"
#include "ui/screen.h"

namespace ui {

void RunShell() {
  ScreenGuard guard;
  ClearScreen();
  PutText(1, 1, config::GetLanguageText(210), 14);
  SetCursor(1, 2);
  SetCursorShape(platform::CursorShape::Underline);
  PresentScreen();
  std::string directory = platform::CurrentDirectory();
  platform::RunArgv({platform::ShellProgram()}, false, config::GetLanguageText(210));
  platform::ChangeDirectory(directory);
}

}  // namespace ui
