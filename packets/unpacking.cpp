#include "packets/unpacking.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/openpacket.h"
#include "packets/archivers.h"
#include "packets/runarchiver.h"
#include "packets/session.h"
#include "packets/zipunpack.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

int64_t UnpackLimitFor(int64_t packetSize) {
  const UnpackLimit& l = UnpackLimits();
  const int64_t scaled = packetSize > l.cap / std::max<int64_t>(l.factor, 1) ? l.cap : packetSize * l.factor;
  return std::min(std::max(scaled, l.floor), l.cap);
}

UnpackOutcome UnpackPacket() {
  const model::OpenPacketState& state = model::PacketState();
  const std::string packetPath = Session().browsedDir + state.packetFileName;
  const int64_t limit = UnpackLimitFor(std::max<int64_t>(platform::FileSize(packetPath), 0));
  ArchiverRun run;
  run.command = UnpackCommand(state.archiverCode);
  run.names = {packetPath};
  run.dir = platform::FieldText(config::Cfg().workDir);
  run.bannerText = 19;
  bool tooLarge = false;
  run.keepGoing = [&] {
    tooLarge = platform::DirectorySize(run.dir) > limit;
    return !tooLarge;
  };
  UnpackOutcome outcome;
  // A ZIP packet is unpacked here, in a fraction of unzip's time, unless it holds what only unzip knows.
  bool unpacked = false;
  if (UnpacksZipItself(state.archiverCode)) {
    DrawArchiverBanner(run.bannerText);
    ui::PresentScreen();
    unpacked = UnpackZip(platform::ResolvePath(packetPath), run.dir, limit);
  }
  if (!unpacked) outcome.status = RunArchiver(run);
  // A link from the archive would let the packet's names read and write outside the work directory.
  platform::RemoveSpecialFiles(run.dir);
  if (tooLarge || platform::DirectorySize(run.dir) > limit) {
    outcome.kind = UnpackOutcome::kTooLarge;
    outcome.limit = limit;
  } else if (outcome.status != 0) {
    outcome.kind = UnpackOutcome::kFailed;
  }
  return outcome;
}

void ShowUnpackFailure(const std::string& packetFileName, const UnpackOutcome& outcome) {
  char reason[96];
  if (outcome.kind == UnpackOutcome::kTooLarge)
    std::snprintf(reason, sizeof reason, "it unpacks to more than %lld MB, more than a packet of its size holds",
                  static_cast<long long>(outcome.limit >> 20));
  else if (outcome.status == 127)
    std::snprintf(reason, sizeof reason, "no archiver for it could be started (see the archiver settings)");
  else
    std::snprintf(reason, sizeof reason, "the archiver ended with status %d", outcome.status);
  const ui::ScreenState& s = ui::Screen();
  const int room = s.columns - 8;
  std::string title = "Could not unpack " + packetFileName;
  if (int(title.size()) > room) title = title.substr(0, size_t(room - 1)) + char(175);
  const int c = s.columns / 2;
  // Wide enough for the longest line, within the screen.
  const size_t widest = std::max({title.size(), std::strlen(reason), size_t(68)});
  const int half = std::min(room, int(widest)) / 2 + 2;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - half, 9, c + half, 16, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), nullptr);
  ui::PutCentred(10, title, config::GetColour(ColourEntry::ErrorHotText));
  ui::PutCentred(12, reason, config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(13, "What was unpacked is removed; the packet file is left as it is.",
                 config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(15, config::GetLanguageText(32), config::GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

}  // namespace packets
