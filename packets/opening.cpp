#include "packets/opening.h"

#include <cctype>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "packets/archivers.h"
#include "packets/closing.h"
#include "packets/factory.h"
#include "packets/inuse.h"
#include "packets/packetcounts.h"
#include "packets/packetinfo.h"
#include "packets/packetmenu.h"
#include "packets/restartcheck.h"
#include "packets/restartfile.h"
#include "packets/runarchiver.h"
#include "packets/unpacking.h"
#include "packets/workdirs.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

std::string WorkDir() { return platform::FieldText(config::Cfg().workDir); }

// The name up to its last '.'.
std::string BaseNameOf(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Where the packet about to be opened lies, for the format table's tests and prefixes.
model::PacketPlace PlaceOfPacket() {
  const model::OpenPacketState& state = model::PacketState();
  model::PacketPlace place;
  place.workDir = WorkDir();
  place.baseName = state.packetBaseName;
  place.filePath = Session().browsedDir + state.packetFileName;
  place.localBase = state.archiverCode == kArchiverLocalJam;
  place.archiverExtension = ArchiverExtension(state.archiverCode);
  return place;
}

// Creates the packet object of the recognised format with its path prefix; the Open result.
int CreateForFormat(const model::PacketFormat& format) {
  model::OpenPacketState& state = model::PacketState();
  Session().formatName = format.shortName;
  state.replyExtension = format.replyExtension;
  const model::PacketPlace place = PlaceOfPacket();
  std::optional<std::string> prefix = place.workDir + state.packetBaseName + ".";
  if (format.openPrefix) prefix = format.openPrefix(place, state);
  if (!prefix) return model::kOpenMissingFiles;
  // Text is laid out for this screen, and hidden lines start hidden in every packet.
  model::TextOptions().screenColumns = ui::Screen().columns;
  model::TextOptions().showHiddenLines = false;
  int result = CreatePacketObject(*prefix, format.typeCode);
  if (format.namedByBoardId) state.packetBaseName = "return" + state.omenId;
  return result;
}

// The reply packet of the open packet in the reply packet directory.
std::string FindReplyPacketPath() {
  const model::OpenPacketState& state = model::PacketState();
  std::string dir = platform::FieldText(config::Cfg().replyPacketDir);
  if (model::CurrentFormat().namedByBoardId) {
    for (const platform::DirEntry& entry : platform::FindFiles(dir, state.packetBaseName + ".*"))
      if (platform::IsPlainFileName(entry.name)) return dir + entry.name;
  }
  return dir + state.packetBaseName + state.replyExtension;
}

void TakeFileFacts(PacketInfo& info, const std::string& path) {
  int64_t time = platform::FileTime(path);
  int64_t size = platform::FileSize(path);
  if (time >= 0) info.packetTime = uint32_t(time);
  info.packetSize = uint32_t(size < 0 ? 0 : size);
}

// The window for a packet name that its archiver would read as a pattern.
void ShowPatternNameRefused(const std::string& packetFileName) {
  const ui::ScreenState& s = ui::Screen();
  const int room = s.columns - 8;
  std::string name = packetFileName;
  if (int(name.size()) > room) name = name.substr(0, size_t(room - 1)) + char(175);
  const int c = s.columns / 2;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - 34, 9, c + 35, 16, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), "Error!");
  ui::PutCentred(10, name, config::GetColour(ColourEntry::ErrorHotText));
  ui::PutCentred(12, "The name holds '*', '?' or '[', which the archiver set up for this",
                 config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(13, "packet could take as a pattern. Rename the file to open it.",
                 config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(15, config::GetLanguageText(32), config::GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

struct FailureWindow {
  int left, right, bottom;
  const char* title;
  const char* lines[2];
};

}  // namespace

uint8_t DetectFormat() {
  const model::PacketFormat* format = formats::RecogniseFormat(PlaceOfPacket());
  return format ? format->typeCode : 0;
}

void ShowOpenFailure(int result) {
  int c = ui::Screen().columns / 2;
  FailureWindow w;
  switch (result) {
    case model::kOpenNoMemory:
      w = {c - 20, c + 20, 14, "Out of memory", {"Not enough memory to open packet!", nullptr}};
      break;
    case model::kOpenCannotCreate:
      w = {c - 15, c + 15, 14, "Error opening mail packet", {"Could not create file!", nullptr}};
      break;
    case model::kOpenWriteFailed:
      w = {c - 25, c + 25, 14, "Error opening mail packet", {"Could not write to file! Out of disk space?", nullptr}};
      break;
    case model::kOpenNoAreaList:
      return;
    default:
      w = {c - 25,
           c + 23,
           15,
           "Corrupted mail packet",
           {"One or more files were missing or broken", "from packet, don't know how to handle this"}};
      break;
  }
  ui::ScreenGuard guard;
  ui::OpenWindow(w.left, 10, w.right, w.bottom, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), w.title);
  for (int i = 0; i < 2; ++i)
    if (w.lines[i]) ui::PutCentred(12 + i, w.lines[i], config::GetColour(ColourEntry::ErrorText));
  ui::WaitKey(5);
}

void OpenPacket(const std::string& packetFileName, bool restarting) {
  model::OpenPacketState& state = model::PacketState();
  PacketSession& session = Session();
  PacketInfo& info = CurrentPacketInfo();

  session.closeOptions = CloseOptions{};
  session.openedAt = platform::Now();
  session.closeOptions.descriptionText = platform::FieldText(info.description);
  session.closeOptions.hasDescription = !session.closeOptions.descriptionText.empty();
  state.packetFileName = packetFileName;
  state.personalScanDone = false;
  // A reply packet found now is asked about again, unless the run that stopped had decided already.
  if (!restarting) state.repliesLoaded = false;

  const std::string packetPath = session.browsedDir + packetFileName;
  {
    platform::File file(packetPath, "rb");
    if (!file) {
      ui::ErrorBox("Can't open message packet");
      return;
    }
    state.archiverCode = DetectArchiver(file);
  }
  if (info.keptUnpacked) state.archiverCode = info.archiverType;
  if (!ArchiverTakesName(state.archiverCode, packetFileName)) {
    ShowPatternNameRefused(packetFileName);
    return;
  }
  // What another copy works on, and replies never packed, are not cleared away. (This opening replaces
  // whatever this program itself still held.)
  if (!restarting) CloseRestartFile();
  if (!restarting && (WorkFilesInUse() || !MayClearReplyWork())) return;
  ui::SavedScreen saved = ui::SaveScreen();

  if (info.keptUnpacked) {
    state.packetBaseName = BaseNameOf(packetFileName);
    if (!restarting) PrepareWorkDirs();
  } else if (!restarting) {
    PrepareWorkDirs();
    if (state.archiverCode != kArchiverLocalJam) {
      const UnpackOutcome unpacked = UnpackPacket();
      if (!unpacked.Whole()) {
        // A part of the packet must never be taken for all of it: closing would pack it back.
        platform::RemoveDirectoryContents(WorkDir());
        ui::RestoreScreen(saved);
        ShowUnpackFailure(packetFileName, unpacked);
        return;
      }
    }
    state.packetBaseName = BaseNameOf(packetFileName);
  }

  if (!WriteRestartFile()) {
    ui::RestoreScreen(saved);
    ui::ErrorBox("Could not create file " + RestartFilePath());
    return;
  }

  uint8_t type = info.keptUnpacked ? info.packetType : DetectFormat();
  ui::RestoreScreen(saved);
  config::ApplyPreferences(state.packetBaseName, nullptr);
  state.replyBuildMode = false;

  const model::PacketFormat* format = formats::FindFormat(type);
  if (!format) {
    DeleteRestartFile();
    ShowOpenFailure(model::kOpenMissingFiles);
    return;
  }
  state.format = format;
  int result = CreateForFormat(*format);
  if (result != model::kOpenOk) {
    DeleteRestartFile();
    ShowOpenFailure(result);
    return;
  }
  model::MailPacket& packet = *model::CurrentPacket();

  session.replyPacketPath = FindReplyPacketPath();
  if ((restarting && state.repliesLoaded) || platform::FileSize(session.replyPacketPath) < 0) {
    state.repliesLoaded = true;
    UpdateRestartRepliesLoaded();
  } else if (!state.repliesLoaded) {
    OfferReplyPacket(session.replyPacketPath, false);
  }

  packet.LoadReplies();
  LockReplyWorkFile(model::ReplyWorkFilePath());
  packet.SaveInfo(platform::FieldText(config::Cfg().dataDir) + state.packetBaseName + ".inf");

  info.packetType = type;
  PacketCounts counts = CountPacketMessages();
  info.totalMessages = uint16_t(counts.total > 0xFFFF ? 0xFFFF : counts.total);
  info.personalMessages = uint16_t(counts.personal > 0xFFFF ? 0xFFFF : counts.personal);
  if (!info.keptUnpacked) TakeFileFacts(info, packetPath);

  InitCloseOptions();
  RunPacketMenu();
}

}  // namespace packets
