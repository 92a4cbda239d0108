// The installation directory: the default, what is made of the answer, and the prompt with its retry
// window.
#include "config/colours.h"
#include "install/installer.h"
#include "install/screens.h"
#include "platform/fileutil.h"
#include "platform/programpaths.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace install {

std::string NormaliseDirectory(std::string text) {
  // A shell would have expanded "~"; a user typing it means the home directory, not a folder named "~".
  if (text == "~" || text.rfind("~/", 0) == 0) {
    std::string home = platform::HomeDirectory();
    home.pop_back();
    text = home + text.substr(1);
  }
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string DefaultDirectory() { return platform::HomeDirectory() + "corvaln"; }

bool PrepareDirectory(const std::string& dir) {
  if (dir.empty()) return false;
  return platform::DirExists(dir) || platform::MakePath(dir);
}

namespace {

void ShowRetryWindow() {
  ui::ScreenGuard guard;
  guard.Draw([] {
    ui::OpenWindow(15, 10, 65, 14, 76, 76, nullptr);
    PutCentred80(12, "Could not create directory! Try again.", 79);
  });
  ui::ReadFullKey();
}

}  // namespace

std::optional<std::string> AskDirectory(const std::string& initial) {
  std::string text = initial;
  for (;;) {
    if (ui::EditLine(7, 7, 255, 68, text, 0, 31, 23, 26) == ui::kEditEsc) return std::nullopt;
    const std::string dir = NormaliseDirectory(text);
    if (PrepareDirectory(dir)) return dir;
    ShowRetryWindow();
  }
}

void SetFixedWindowColours() {
  using config::ColourEntry;
  static const struct {
    ColourEntry entry;
    uint8_t attribute;
  } kFixed[] = {
      {ColourEntry::ErrorFrame, 79},   {ColourEntry::ErrorTitle, 78},    {ColourEntry::ErrorText, 79},
      {ColourEntry::ErrorHotText, 78}, {ColourEntry::DialogFrame, 63},   {ColourEntry::DialogTitle, 63},
      {ColourEntry::DialogText, 48},   {ColourEntry::DialogHotText, 63},
  };
  for (const auto& f : kFixed) config::SetColour(f.entry, f.attribute);
}

}  // namespace install
