// The installer's run: title screen, directory, checks of an earlier installation, unpacking, language.
#include "install/installer.h"

#include <cstdio>

#include "install/screens.h"
#include "platform/process.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/layers.h"
#include "ui/screen.h"

namespace install {

namespace {
constexpr uint8_t kWindow = 25, kWindowTitle = 31, kHeading = 27, kPlain = 15;

InstallResult Failed(int exitCode, const std::string& message) {
  ui::ErrorBox(message);
  return {exitCode, "cor386-install: " + message};
}

std::string RenameFailure(const std::string& from, const std::string& to) {
  return "Could not rename " + from + " to " + to;
}
}  // namespace

void PutCentred80(int y, const std::string& text, uint8_t attr) {
  ui::PutText(((80 - int(text.size())) >> 1) + 1, y, text, attr);
}

void DrawTitlePicture() {
  ui::ScreenState& s = ui::Screen();
  ui::ClearBox(1, 1, s.columns, 1, kHeading);
  ui::PutCentred(1, " Corvalind/386 v1.00b ", kHeading);
  for (int y = 2; y <= s.rows; ++y)
    for (int x = 1; x <= s.columns; ++x) ui::PutChar(x, y, 177, 7);
  const int c = s.columns / 2;
  ui::OpenWindow(c - 35, 15, c + 36, 21, kWindow, kWindowTitle, "Corvalind/386 v1.00b");
  ui::PutCentred(17, "Blue Wave, QWK, OMEN, SOUP & Hippo v2 Compatible Offline Mail Reader", 23);
}

void DrawInstallationWindow() {
  ui::OpenWindow(5, 3, 77, 12, kWindow, kWindowTitle, "Corvalind Installation");
  PutCentred80(5, "Directory where to install Corvalind:", kHeading);
}

InstallResult RunInstaller(const std::string& archive) {
  SetFixedWindowColours();
  ui::HideCursor();
  ui::ScreenLayer background(DrawTitlePicture);
  DrawTitlePicture();
  // The installation window keeps its cells when the terminal changes its size.
  ui::ScreenGuard window;
  DrawInstallationWindow();

  const std::optional<std::string> dir = AskDirectory(DefaultDirectory());
  if (!dir) return {kCancelled, "Installation cancelled."};
  ui::HideCursor();

  InstallLog log;
  log.Write(" * Analyzing directory", kPlain);
  const FileCheck colours = CheckDataFile(*dir, "colors.cfg", "colors.bak", kColourEntries, log);
  const FileCheck language = CheckDataFile(*dir, "language.dat", "language.bak", kLanguageEntries, log);
  // The old file stays where it is rather than be overwritten without a copy.
  if (colours == FileCheck::RenameFailed) return Failed(kRenameFailed, RenameFailure("colors.cfg", "colors.bak"));
  if (language == FileCheck::RenameFailed) return Failed(kRenameFailed, RenameFailure("language.dat", "language.bak"));
  log.Write(" * Press any key to start unpacking files", kPlain);
  ui::ReadFullKey();

  ui::SavedScreen saved = ui::SaveScreen();
  ui::ClearScreen();
  const int result = platform::RunArgv(UnpackCommand(archive, *dir, colours == FileCheck::Current), false);
  if (!ArchiverSucceeded(result))
    return Failed(kArchiverFailed, "Packer returned errorlevel " + std::to_string(result));
  ui::RestoreScreen(saved);

  if (language != FileCheck::Current) {
    const Language choice = AskLanguage();
    if (!UseLanguageFile(*dir, choice))
      return Failed(kRenameFailed, RenameFailure(LanguageFileName(choice), "language.dat"));
  }
  ui::ClearScreen();
  ui::PresentScreen();
  return {kInstalled, "Installation successful."};
}

}  // namespace install
