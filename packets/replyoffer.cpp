// The question about a reply packet left from an earlier opening of the same board.
#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "model/mailpacket.h"
#include "model/replies.h"
#include "packets/archivers.h"
#include "packets/opening.h"
#include "packets/restartfile.h"
#include "packets/runarchiver.h"
#include "packets/textmenu.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

enum ReplyChoice { kTakeIn = 0, kDelete = 1, kLeave = 2 };

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind(platform::kPathSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int AskWhatToDo(const std::string& path, int64_t fileTime, bool closing) {
  const std::string name = FileNameOf(path);
  const char* line = config::GetLanguageText(57);
  const int l1 = int(std::string_view(line).size() + name.size()) - 9;
  const int w = std::max(config::LongestText(56, 61), l1) / 2;
  const std::tm t = platform::BreakDown(fileTime);
  const std::string text =
      config::FormatLanguageText(57, name, t.tm_mday, config::GetMonthName(std::clamp(t.tm_mon, 0, 11)),
                                 t.tm_year % 100, t.tm_hour, t.tm_min);

  TextMenu menu;
  menu.texts = closing ? std::vector<int>{59, 60} : std::vector<int>{59, 60, 61};
  menu.firstRow = 10;
  menu.backAttr = config::GetColour(ColourEntry::DialogFrame);
  menu.labelAttr = config::GetColour(ColourEntry::DialogText);
  menu.hotAttr = config::GetColour(ColourEntry::DialogHotText);
  menu.barAttr = config::GetColour(ColourEntry::DialogBar);
  int bar = 0;
  // Centred on the screen at whatever size the terminal takes while it waits.
  ui::ScreenGuard guard;
  guard.Draw([&] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - w - 2, 5, c + w + 2, 13, config::GetColour(ColourEntry::DialogFrame),
                   config::GetColour(ColourEntry::DialogTitle), config::GetLanguageText(56));
    ui::PutText(c - l1 / 2, 7, text, config::GetColour(ColourEntry::DialogText));
    ui::PutCentred(8, config::GetLanguageText(58), config::GetColour(ColourEntry::DialogHotText));
    menu.barLeft = c - w - 1;
    menu.barRight = c + w + 1;
    menu.Draw();
    menu.Mark(bar);
  });
  for (;;) {
    MenuKey what = HandleMenuKey(menu, bar, ui::ReadFullKey());
    if (what == MenuKey::Chosen) return bar;
    if (what == MenuKey::Escape) return kLeave;
  }
}

// False when the archiver failed: the reply packet may be damaged, and whatever came out of it is not
// all there was.
bool TakeInReplies(const std::string& path, uint8_t archiverCode) {
  model::OpenPacketState& state = model::PacketState();
  model::MailPacket* packet = model::CurrentPacket().get();
  if (packet) packet->SaveReplies();
  const std::string replyWorkDir = platform::FieldText(config::Cfg().replyWorkDir);
  platform::RemoveFile(replyWorkDir + state.packetBaseName + ".upl");
  state.repliesLoaded = true;
  ArchiverRun run;
  run.command = UnpackCommand(archiverCode);
  run.names = {path};
  run.dir = replyWorkDir;
  run.bannerText = 19;
  const bool unpacked = RunArchiver(run) == 0;
  // A link from the archive would let the reply store write outside the reply work directory.
  platform::RemoveSpecialFiles(replyWorkDir);
  if (packet) packet->LoadReplies();
  LockReplyWorkFile(model::ReplyWorkFilePath());
  return unpacked;
}

}  // namespace

void OfferReplyPacket(const std::string& path, bool closing) {
  int64_t fileTime = platform::FileTime(path);
  if (platform::FileSize(path) < 0) return;
  uint8_t archiverCode = DetectArchiver(path);

  // The question puts back the screen it stood on; the archiver's banner and output belong under it, and
  // that screen is kept again to take the banner away afterwards.
  const int choice = AskWhatToDo(path, fileTime, closing);
  ui::SavedScreen saved = ui::SaveScreen();
  model::OpenPacketState& state = model::PacketState();
  switch (choice) {
    case kTakeIn:
      if (TakeInReplies(path, archiverCode)) {
        ui::RestoreScreen(saved);
        break;
      }
      // Left alone as with "leave it": closing must not replace or delete what could not be read.
      ui::RestoreScreen(saved);
      ui::ErrorBox("Could not unpack " + FileNameOf(path) + ", it is left as it is");
      state.repliesLoaded = false;
      break;
    case kDelete:
      platform::RemoveFile(path);
      state.repliesLoaded = true;
      break;
    default:
      state.repliesLoaded = false;
      break;
  }
  // Reply building holds its restart file too: a resumed build must not take the reply packet in again.
  UpdateRestartRepliesLoaded();
}

bool EnsureRepliesLoaded() {
  model::OpenPacketState& state = model::PacketState();
  const std::string& path = Session().replyPacketPath;
  if (!state.repliesLoaded && !path.empty() && platform::FileSize(path) >= 0) OfferReplyPacket(path, true);
  return state.repliesLoaded;
}

}  // namespace packets
