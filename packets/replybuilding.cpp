#include "packets/replybuilding.h"

#include <cctype>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "formats/formattable.h"
#include "model/infoblock.h"
#include "model/mailpacket.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "packets/archivers.h"
#include "packets/closing.h"
#include "packets/factory.h"
#include "packets/hostpackets.h"
#include "packets/inuse.h"
#include "packets/newfiles.h"
#include "packets/offlineconfig.h"
#include "packets/opening.h"
#include "packets/packetmanager.h"
#include "packets/packetmenu.h"
#include "packets/restartcheck.h"
#include "packets/restartfile.h"
#include "packets/textmenu.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr int kValueColumn = 55;
enum BuildEntry { kOutbound, kNewMessage, kOfflineConfig, kFileRequests, kFinish };

// Reply building ends on every way out of it.
struct BuildModeGuard {
  BuildModeGuard() { model::PacketState().replyBuildMode = true; }
  ~BuildModeGuard() { model::PacketState().replyBuildMode = false; }
};

void ShowCannotOpen() {
  const int c = ui::Screen().columns / 2;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - 30, 10, c + 30, 14, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                 "Error");
  ui::PutCentred(12, "Could not do .. something .. out of memory?", GetColour(ColourEntry::ErrorText));
  ui::WaitKey(5);
}

// Replies of another packet or board wait in the reply work directory: finishing would pack them into
// this board's reply packet and then delete them.
void ShowRepliesWaiting() {
  const int c = ui::Screen().columns / 2;
  ui::ScreenGuard guard;
  ui::OpenWindow(c - 34, 8, c + 35, 15, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                 "Replies not packed");
  ui::PutCentred(10, "The reply work directory holds replies that were never packed.",
                 GetColour(ColourEntry::ErrorText));
  ui::PutCentred(11, "Open their packet again from the packet list first.", GetColour(ColourEntry::ErrorText));
  ui::PutCentred(13, config::GetLanguageText(32), GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

// The information block of dataDir + base + ".inf"; nothing (after the window that says so when it cannot
// be opened) otherwise.
std::optional<model::PacketInfoBlock> ReadHostInfo(const std::string& base) {
  platform::File in;
  // The base name also names the reply packet, which the archiver must not take as a pattern.
  if (!model::IsPlainBaseName(base) || !in.Open(platform::FieldText(config::Cfg().dataDir) + base + ".inf", "rb")) {
    ui::ErrorBox("Sorry, could not open file " + base + ".inf");
    return std::nullopt;
  }
  uint8_t bytes[model::kPacketInfoSize];
  if (!in.ReadExact(bytes, sizeof bytes)) return std::nullopt;
  model::PacketInfoBlock block;
  platform::RecordFromBytes(block, bytes);
  return block;
}

// The list shows base names in upper case; the board's files keep the case its packet gave them.
std::string StemOfHostFile(const std::string& listed) {
  if (!platform::IsPlainFileName(listed + ".inf")) return listed;
  const std::string resolved = platform::ResolvePath(platform::FieldText(config::Cfg().dataDir) + listed + ".inf");
  const size_t slash = resolved.rfind(platform::kPathSeparator);
  const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  return name.size() > 4 ? name.substr(0, name.size() - 4) : listed;
}

// The board's reply packet in the reply packet directory.
std::string ReplyPacketPathOf(const model::OpenPacketState& state) {
  const std::string dir = platform::FieldText(config::Cfg().replyPacketDir);
  if (model::CurrentFormat().namedByBoardId) {
    for (const platform::DirEntry& entry : platform::FindFiles(dir, state.packetBaseName + ".*"))
      if (platform::IsPlainFileName(entry.name)) return dir + entry.name;
  }
  return dir + state.packetBaseName + state.replyExtension;
}

void DrawInfoWindow() {
  const model::MailPacket* packet = model::CurrentPacket().get();
  ui::OpenWindow(40, 4, 78, 8, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                 config::GetLanguageText(39));
  const int labels[] = {40, 45, 46};
  for (int i = 0; i < 3; ++i)
    ui::PutText(42, 5 + i, config::GetLanguageText(labels[i]), GetColour(ColourEntry::WindowValue));
  ui::PutText(kValueColumn, 5, model::CurrentFormat().displayName, GetColour(ColourEntry::WindowText));
  if (packet)
    ui::PutText(kValueColumn, 7, platform::FieldText(packet->facts.userName), GetColour(ColourEntry::WindowText));
}

int MenuWidth() { return config::LongestText(204, 209); }

TextMenu MakeMenu() {
  return WindowTextMenu(205, 209, 5, 6, 5, MenuWidth() + 8, "Reply-building menu", "Pack the replies and finish");
}

void DrawMenu(TextMenu& menu, int bar) {
  DrawReplyCount(kValueColumn, 6, 77);
  menu.Draw();
  menu.Mark(bar);
}

void DrawMenuScreen(TextMenu& menu, int bar) {
  DrawInfoWindow();
  DrawBoardRows();
  ui::OpenWindow(4, 4, MenuWidth() + 9, 10, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                 config::GetLanguageText(204));
  DrawMenu(menu, bar);
}

// The packet's replies into the reply packet; the work directories are cleared when it was packed, and
// otherwise the restart file stays for the next start.
void Finish() {
  model::MailPacket* packet = model::CurrentPacket().get();
  bool configChanged = false, writeFailed = false;
  uint32_t replyCount = 0;
  if (packet) {
    packet->SaveReplies();
    configChanged = packet->replies.configChanged != 0;
    replyCount = packet->replies.count;
    writeFailed = packet->replies.writeFailed != 0;
  }
  const std::string oldDir = platform::CurrentDirectory();
  CloseRestartFile();
  if (!writeFailed && PackReplies(configChanged, replyCount)) {
    ClearWorkDir();
    ClearReplyWorkDir();
  }
  platform::ChangeDirectory(oldDir);
  DestroyPacketObject();
}

void RunBuildMenu() {
  TextMenu menu = MakeMenu();
  RunBoardMenu(
      menu, kFinish, [&](int bar) { DrawMenuScreen(menu, bar); }, [&](int bar) { DrawMenu(menu, bar); },
      [](int bar) {
        switch (bar) {
          case kOutbound: RunOutboundManager(); break;
          case kNewMessage: WriteNewMessage(); break;
          case kOfflineConfig: OfflineConfiguration(4, 4, MenuWidth() + 9, 10); break;
          case kFileRequests: FileRequestWindow(); break;
          case kFinish: Finish(); return true;
          default: break;
        }
        return false;
      });
}

}  // namespace

HostFormat HostFormatOf(uint8_t hostType, uint8_t archiverCode) {
  HostFormat host;
  host.format = &formats::FormatOfHostInfo(hostType);
  host.replyExtension = host.format->namedByBoardId ? std::string(".") + ArchiverExtension(archiverCode)
                                                    : std::string(host.format->replyExtension);
  return host;
}

void BuildReplies(bool resume) {
  model::OpenPacketState& state = model::PacketState();
  BuildModeGuard building;
  std::optional<RestartContents> restart = ReadRestartFile();
  std::string base = state.packetBaseName;
  if (!resume) {
    std::optional<std::string> chosen = ChooseHostPacket(false);
    if (!chosen) return;
    base = StemOfHostFile(*chosen);
    // The same board's build, left by a packing that failed, goes on with its replies.
    if (restart && restart->replyBuildMode && platform::SameIgnoringCase(restart->name, base)) {
      resume = true;
      base = restart->name;
      state.repliesLoaded = restart->repliesLoaded != 0;
      state.archiverCode = restart->archiverCode;
    }
  }
  if (WorkFilesInUse()) return;
  if (!resume && ReplyWorkHoldsReplies()) {
    ShowRepliesWaiting();
    return;
  }

  std::optional<model::PacketInfoBlock> block = ReadHostInfo(base);
  if (!block) return;
  CloseRestartFile();
  platform::MakePath(platform::FieldText(config::Cfg().workDir));
  platform::MakePath(platform::FieldText(config::Cfg().replyWorkDir));
  // What is left there holds no reply (see above); it must not go into this board's reply packet.
  if (!resume) ClearReplyWorkDir();

  const HostFormat host = HostFormatOf(block->version, block->archiverType);
  state.format = host.format;
  state.packetFileName.clear();
  state.packetBaseName = base;
  state.replyExtension = host.replyExtension;
  state.personalScanDone = false;
  if (host.format->namedByBoardId) {
    state.omenId.clear();
    for (char ch : base) state.omenId += char(std::tolower(static_cast<unsigned char>(ch)));
  }
  Session().formatName = host.format->shortName;
  Session().closeOptions = CloseOptions{};
  CurrentPacketInfo() = PacketInfo{};
  model::TextOptions().screenColumns = ui::Screen().columns;
  model::TextOptions().showHiddenLines = false;
  const std::string prefix = platform::FieldText(config::Cfg().dataDir) + base + ".";
  if (CreatePacketObject(prefix, host.format->typeCode) != model::kOpenOk) {
    ShowCannotOpen();
    return;
  }
  model::MailPacket& packet = *model::CurrentPacket();
  // The packet's own block says which archiver packs the board's replies.
  state.archiverCode = packet.facts.packetInfo[offsetof(model::PacketInfoBlock, archiverType)];
  state.replyExtension = HostFormatOf(block->version, state.archiverCode).replyExtension;
  if (host.format->namedByBoardId) state.packetBaseName = "return" + state.omenId;
  Session().replyPacketPath = ReplyPacketPathOf(state);

  if (!(resume && state.repliesLoaded)) {
    state.repliesLoaded = true;
    OfferReplyPacket(Session().replyPacketPath, false);
  }
  if (!WriteRestartHead(base)) {
    DestroyPacketObject();
    ui::ErrorBox("Could not create file " + RestartFilePath());
    return;
  }
  packet.LoadReplies();
  LockReplyWorkFile(model::ReplyWorkFilePath());
  RunBuildMenu();
  config::ResetPreferences();
  // Directories changed in the setup program meanwhile count from now on, as after closing a packet.
  config::ApplyPendingDirectories();
}

}  // namespace packets
