// The reader's own way to an installation: a packaged reader started outside one uses ~/corvaln, or sets
// it up there from the shared data files.
#include "install/homesetup.h"

#include <algorithm>
#include <cctype>

#include "install/screens.h"
#include "platform/console.h"
#include "platform/fileutil.h"
#include "platform/programpaths.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/layers.h"
#include "ui/screen.h"

namespace install {

namespace {

// dir: empty for the current directory, else ending with the separator.
bool IsInstallation(const std::string& dir) {
  return platform::FileExists(dir + "colors.cfg") || platform::FileExists(dir + "language.dat");
}

bool AskSetUp(const std::string& dir) {
  ui::ScreenGuard guard;
  guard.Draw([&] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - 34, 8, c + 36, 13, 25, 31, "Corvalind Installation");
    ui::PutCentred(10, "No Corvalind/386 installation in this directory.", 27);
    ui::PutCentred(11, ("Set one up in " + dir + "? (Y/n)").substr(0, 66), 31);
  });
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended()) continue;
    const int ch = std::toupper(key.ch);
    if (ch == 'Y' || key.Is(ui::kEnter)) return true;
    if (ch == 'N' || key.Is(ui::kEsc)) return false;
  }
}

}  // namespace

std::string SharedDataDirectory() {
  const std::string program = platform::ProgramDirectory();
  if (program.empty()) return {};
  const std::string shared = program + "../share/cor386/";
  return platform::FileExists(shared + "colors.cfg") ? shared : std::string();
}

std::string SetUpInstallation(const std::string& shared, const std::string& dir, Language language) {
  if (!PrepareDirectory(dir)) return "Could not create directory " + dir;
  for (const platform::DirEntry& entry : platform::FindFiles(shared, "*")) {
    const std::string target = dir + "/" + entry.name;
    // Files of the user's own that lie there already stay as they are.
    if (entry.name == kDistributionArchive || platform::FileExists(target)) continue;
    if (!platform::CopyFile(shared + entry.name, target)) return "Could not copy " + entry.name + " to " + dir;
  }
  if (!UseLanguageFile(dir, language)) return "Could not rename " + LanguageFileName(language) + " to language.dat";
  return {};
}

bool EnterHomeInstallation() {
  if (IsInstallation("")) return true;
  const std::string shared = SharedDataDirectory();
  if (shared.empty()) return true;
  const std::string home = DefaultDirectory();
  if (IsInstallation(home + "/")) {
    platform::ChangeDirectory(home);
    return true;
  }
  platform::Console& console = platform::ActiveConsole();
  ui::ResetScreen(std::max(console.Columns(), ui::kMinColumns), std::max(console.Rows(), ui::kMinRows));
  SetFixedWindowColours();
  ui::HideCursor();
  ui::ScreenLayer background(DrawTitlePicture);
  DrawTitlePicture();
  if (!AskSetUp(home)) return true;
  const std::string failure = SetUpInstallation(shared, home, AskLanguage());
  if (!failure.empty() || !platform::ChangeDirectory(home)) {
    ui::ErrorBox(failure.empty() ? "Could not change to " + home : failure);
    return false;
  }
  return true;
}

}  // namespace install
