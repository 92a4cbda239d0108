#include "packets/inuse.h"

#include <algorithm>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "packets/restartfile.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

std::string WorkDir() { return platform::FieldText(config::Cfg().workDir); }

// The message window of the in-use tests: the text and language text 32 below it; waits for a key.
void ShowInUse(const std::string& text) {
  const std::string prompt = config::GetLanguageText(32);
  int w = int(std::max(text.size(), prompt.size()));
  int c = ui::Screen().columns / 2;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - w / 2 - 2, 5, c + w / 2 + 2, 11, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), nullptr);
  ui::PutCentred(7, text, config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(9, prompt, config::GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

}  // namespace

bool InstallationClaim::Claim() {
  const std::string dir = WorkDir();
  if (dir.empty() || !platform::DirExists(dir)) return true;
  return lock_.LockDirectory(dir);
}

void ShowAlreadyRunning() {
  const std::string dir = WorkDir();
  const int c = ui::Screen().columns / 2;
  const int room = ui::Screen().columns - 12;
  const std::string where = dir.size() > size_t(room) ? "..." + dir.substr(dir.size() - size_t(room - 3)) : dir;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - 34, 8, c + 35, 15, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), "Error!");
  ui::PutCentred(10, "Corvalind/386 is already running on this installation:",
                 config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(11, "another copy holds its work directory", config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(12, where, config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(14, config::GetLanguageText(32), config::GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

bool WorkFilesInUse() {
  // On DOS a file held open could not be renamed; here the holder's lock says it.
  if (platform::FileLockedElsewhere(RestartFilePath())) {
    ShowInUse(config::GetLanguageText(33));
    return true;
  }
  const std::string replyDir = platform::FieldText(config::Cfg().replyWorkDir);
  std::vector<platform::DirEntry> found = platform::FindFiles(replyDir, "*.UPL");
  if (!found.empty() && platform::FileLockedElsewhere(replyDir + found.front().name)) {
    ShowInUse(config::GetLanguageText(34));
    return true;
  }
  return false;
}

}  // namespace packets
