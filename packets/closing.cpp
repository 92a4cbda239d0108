#include "packets/closing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/preferences.h"
#include "model/mailpacket.h"
#include "packets/archivers.h"
#include "packets/factory.h"
#include "packets/packetcounts.h"
#include "packets/packetinfo.h"
#include "packets/restartfile.h"
#include "packets/runarchiver.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

bool Exists(const std::string& path) { return platform::FileSize(path) >= 0; }

// A rename as the packet directory knows it: a name already taken is not replaced.
bool RenameKeepingTarget(const std::string& from, const std::string& to) {
  if (platform::FileSize(to) >= 0 || platform::DirExists(to)) return false;
  return platform::RenameFile(from, to);
}

// The work files a format made beside the packet's own, which must not go back into the packet.
void DeleteFormatWorkFiles() {
  const model::OpenPacketState& state = model::PacketState();
  const std::string work = platform::FieldText(config::Cfg().workDir);
  const std::string base = state.packetBaseName;
  std::vector<std::string> names;
  for (const char* file : model::CurrentFormat().workFiles) {
    const std::string name = file;
    if (name.starts_with(".")) {
      names.push_back(base + name);
    } else if (name.find_first_of("*?") != std::string::npos) {
      for (const platform::DirEntry& entry : platform::FindFiles(work, name)) names.push_back(entry.name);
    } else {
      names.push_back(name);
    }
  }
  for (const std::string& name : names)
    if (platform::IsPlainFileName(name)) platform::RemoveFile(work + name);
}

void ShowReplyPacketNotFound() {
  ui::ScreenGuard guard;
  int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 30, 6, c + 31, 14, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), "Packet not found!");
  static const char* const kLines[] = {"Reply packet not found, you possibly have invalid packer",
                                       "command line. Old reply packet is left in upload",
                                       "directory and work directory not erased. You can edit",
                                       "your settings and come back to try if is works now."};
  for (int i = 0; i < 4; ++i) ui::PutCentred(8 + i, kLines[i], config::GetColour(ColourEntry::ErrorText));
  ui::PutCentred(13, "Press any key to continue", config::GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

// The last part of a name after its last '.', or empty.
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

std::string NextFreeName() {
  const model::OpenPacketState& state = model::PacketState();
  const std::string base = model::PacketFileStem(state);
  int largest = 0;
  for (const platform::DirEntry& entry : platform::FindFiles(Session().browsedDir, base + ".*")) {
    size_t dot = entry.name.find('.');
    int number = 0;
    for (size_t i = dot + 1; dot != std::string::npos && i < entry.name.size() && std::isdigit(uint8_t(entry.name[i])); ++i)
      number = std::min(number * 10 + (entry.name[i] - '0'), 100000);
    largest = std::max(largest, number);
  }
  char number[24];
  std::snprintf(number, sizeof number, "%03i", largest + 1);
  return base + "." + number;
}

void InitCloseOptions() {
  CloseOptions& options = Session().closeOptions;
  const uint16_t flags = config::Cfg().packetFlags;
  options.newName = NextFreeName();
  std::string extension = ExtensionOf(model::PacketState().packetFileName);
  bool numbered = extension.size() == 3 && std::all_of(extension.begin(), extension.end(),
                                                       [](char ch) { return std::isdigit(uint8_t(ch)); });
  options.renameIt = (flags & config::kAutoRenamePacket) && !numbered;
  options.saveReadMarks = flags & config::kAutoSaveBookmarks;
  options.deleteIt = false;
  options.moveIt = flags & config::kAutoMovePacket;
}

void StoreReadMarks() {
  const model::OpenPacketState& state = model::PacketState();
  const std::string work = platform::FieldText(config::Cfg().workDir);
  platform::ChangeDirectory(work);
  if (!Session().closeOptions.saveReadMarks) return;
  const std::string packetPath = Session().browsedDir + state.packetFileName;
  int64_t packetTime = platform::FileTime(packetPath);
  if (packetTime < 0 || !Exists(packetPath)) return;
  ArchiverRun run;
  run.command = PackCommand(state.archiverCode);
  run.names = {packetPath};
  // The flags file goes as its name, never as a pattern that other files of the packet could match.
  const std::string readMarkFiles = model::CurrentFormat().readMarkFiles;
  const std::string flagsFile = model::PacketFileStem(state) + ".xti";
  if (!readMarkFiles.empty())
    run.patterns = {readMarkFiles};
  else if (platform::IsPlainFileName(flagsFile) && Exists(work + flagsFile))
    run.files = {platform::ResolvePath(work + flagsFile).substr(work.size())};
  else
    return;
  run.dir = work;
  run.bannerText = 20;
  // The archivers' update mode adds a file only when it is newer than the packed copy. A file changed here
  // within the packet's own second, or under a board clock ahead of ours, must still go back in.
  const int64_t stamp = std::max(platform::Now(), packetTime) + 2;
  for (const platform::DirEntry& entry : platform::FindFiles(work, "*.*"))
    if (entry.time >= Session().openedAt - 2) platform::SetFileTime(work + entry.name, stamp);
  RunArchiver(run);
  // The packet keeps the date it came with; the list shows it and packets.inf matches by it.
  platform::SetFileTime(packetPath, packetTime);
}

bool PackReplies(bool configChanged, uint32_t replyCount) {
  const model::OpenPacketState& state = model::PacketState();
  if (!state.repliesLoaded) return true;  // the reply packet found at opening was left alone
  const std::string replyDir = platform::FieldText(config::Cfg().replyPacketDir);
  const std::string replyWork = platform::FieldText(config::Cfg().replyWorkDir);
  const std::string base = state.packetBaseName;
  const std::string target = replyDir + base + state.replyExtension;

  bool somethingToSend = replyCount != 0 || configChanged;
  for (const char* extension : {".req", ".olc", ".pdq"})
    if (Exists(replyWork + base + extension)) somethingToSend = true;
  if (!somethingToSend) {
    platform::RemoveFile(target);
    return true;
  }

  const std::string backup = replyDir + base + ".bak";
  if (Exists(target)) {
    platform::RemoveFile(backup);
    platform::RenameFile(target, backup);
  }

  ArchiverRun run;
  run.command = PackCommand(state.archiverCode);
  // Reply packets named by the board's id get their extension from the archiver itself.
  const bool namedByBoardId = model::CurrentFormat().namedByBoardId;
  run.names = {namedByBoardId ? replyDir + base : target};
  run.patterns = {"*.*"};
  run.dir = replyWork;
  run.bannerText = 20;
  {
    ui::SavedScreen saved = ui::SaveScreen();
    RunArchiver(run);
    if (!(config::Cfg().miscFlags & config::kShowArchiverOutput)) ui::RestoreScreen(saved);
  }

  const std::string expected = namedByBoardId ? replyDir + "return" + state.omenId + state.replyExtension : target;
  if (!Exists(expected)) {
    if (Exists(backup)) platform::RenameFile(backup, target);
    ShowReplyPacketNotFound();
    return false;
  }
  platform::RemoveFile(backup);
  return true;
}

void CloseJamBase() {
  DestroyPacketObject();
  DeleteRestartFile();
  ClearWorkDir();
  // Its messages went into the bases as they were written: the reply texts are done with.
  ClearReplyWorkDir();
  config::ResetPreferences();
}

void ClosePacket() {
  model::OpenPacketState& state = model::PacketState();
  PacketSession& session = Session();
  CloseOptions& options = session.closeOptions;
  PacketInfo& info = CurrentPacketInfo();

  PacketsInf inf;
  uint32_t recordNumber = 0;
  if (inf.Open()) {
    recordNumber = inf.Find(state.packetFileName, false);
    if (options.renameIt && inf.Find(options.newName, true) != 0) options.renameIt = false;
  }

  platform::SetFieldText(info.description, options.hasDescription ? options.descriptionText : std::string());

  if (options.renameIt) {
    const std::string from = session.browsedDir + state.packetFileName;
    const std::string to = session.browsedDir + options.newName;
    if (platform::IsPlainFileName(options.newName) && RenameKeepingTarget(from, to))
      state.packetFileName = options.newName;
    else
      ui::ErrorBox(from + " -> " + to + " : Rename error");
  }

  info.packetType = state.TypeCode();
  PacketCounts counts = CountPacketMessages();
  info.totalMessages = uint16_t(std::min<uint32_t>(counts.total, 0xFFFF));
  info.personalMessages = uint16_t(std::min<uint32_t>(counts.personal, 0xFFFF));
  uint32_t unread = counts.unread;

  bool configChanged = false, writeFailed = false;
  uint32_t replyCount = 0;
  if (model::MailPacket* packet = model::CurrentPacket().get()) {
    if (!info.keptUnpacked) info.packetSerial = uint16_t(packet->facts.packetSerial);
    packet->SaveReplies();
    configChanged = packet->replies.configChanged != 0;
    replyCount = packet->replies.count;
    writeFailed = packet->replies.writeFailed != 0;
  }
  DestroyPacketObject();

  const std::string oldDir = platform::CurrentDirectory();
  std::vector<uint8_t> restartBytes = TakeRestartFile();
  bool ok = false;
  if (!writeFailed) {
    DeleteFormatWorkFiles();
    if (!options.deleteIt) StoreReadMarks();
    ok = PackReplies(configChanged, replyCount);
  }
  platform::ChangeDirectory(oldDir);

  if (ok) {
    ClearWorkDir();
    ClearReplyWorkDir();
  } else if (!RestoreRestartFile(restartBytes, state.packetFileName)) {
    ui::ErrorBox("Could not create file " + RestartFilePath());
  }

  const std::string packetPath = session.browsedDir + state.packetFileName;
  if (!info.keptUnpacked) {
    int64_t time = platform::FileTime(packetPath), size = platform::FileSize(packetPath);
    if (time >= 0) info.packetTime = uint32_t(time);
    info.packetSize = uint32_t(size < 0 ? 0 : size);
  }

  uint32_t total = info.totalMessages;
  unread = std::min(unread, total);
  platform::SetFieldText(info.fileName, state.packetFileName);
  platform::SetFieldText(info.replyBaseName, state.packetBaseName);
  info.percentRead = uint8_t(total == 0 ? 0 : 100 - unread * 100 / total);
  info.keptUnpacked = 0;
  info.archiverType = state.archiverCode;

  // After a failed packing the packet stays where the restart finds it.
  if (ok && options.deleteIt) {
    platform::RemoveFile(packetPath);
  } else if (ok && options.moveIt) {
    const std::string moved = platform::FieldText(config::Cfg().oldPacketDir) + state.packetFileName;
    if (!RenameKeepingTarget(packetPath, moved) && platform::CopyFile(packetPath, moved))
      platform::RemoveFile(packetPath);
  } else if (platform::SameIgnoringCase(session.browsedDir, platform::FieldText(config::Cfg().packetDir)) &&
             PacketSizeOf(info) != 0 && inf.IsOpen()) {
    inf.Write(recordNumber, info);
  }
  inf.Close();
  config::ResetPreferences();
}

}  // namespace packets
