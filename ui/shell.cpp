#include "ui/shell.h"

#include "config/language.h"
#include "platform/files.h"
#include "platform/process.h"
#include "ui/screen.h"

namespace ui {

namespace {
// The notice is yellow on black, whatever the colour file says.
constexpr uint8_t kNoticeAttribute = 14;
}  // namespace

void RunShell() {
  ScreenGuard guard;
  ClearScreen();
  PutText(1, 1, config::GetLanguageText(210), kNoticeAttribute);
  SetCursor(1, 2);
  SetCursorShape(platform::CursorShape::Underline);
  PresentScreen();
  std::string directory = platform::CurrentDirectory();
  // The shell runs on the terminal's own screen, which gets the same cleared look.
  platform::RunArgv({platform::ShellProgram()}, false, config::GetLanguageText(210), kNoticeAttribute);
  platform::ChangeDirectory(directory);
}

}  // namespace ui
