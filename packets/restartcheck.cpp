#include "packets/restartcheck.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "packets/inuse.h"
#include "packets/opening.h"
#include "packets/packetinfo.h"
#include "packets/replybuilding.h"
#include "packets/restartfile.h"
#include "packets/session.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {

using config::ColourEntry;

namespace {

// The two answer letters of language text 37, upper case.
char AnswerLetter(size_t which) {
  const std::string letters = config::GetLanguageText(37);
  return which < letters.size() ? char(std::toupper(static_cast<unsigned char>(letters[which]))) : 0;
}

// The key of an answer: true yes, false no, nothing for any other key.
std::optional<bool> Answer(const ui::Key& key, bool enterMeans) {
  if (key.Extended()) {
    if (key.scan == ui::scan::AltJ) ui::RunShell();
    return std::nullopt;
  }
  if (key.ch == ui::kEnter) return enterMeans;
  const char letter = char(std::toupper(key.ch));
  if (letter != 0 && letter == AnswerLetter(0)) return true;
  if (letter != 0 && letter == AnswerLetter(1)) return false;
  return std::nullopt;
}

bool AskReopen() {
  ui::ScreenGuard guard;
  guard.Draw([] {
    const int w = config::LongestText(35, 36) / 2;
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - w - 2, 6, c + w + 2, 11, config::GetColour(ColourEntry::DialogFrame),
                   config::GetColour(ColourEntry::DialogTitle), nullptr);
    ui::PutCentred(8, config::GetLanguageText(35), config::GetColour(ColourEntry::DialogText));
    ui::PutCentred(9, config::GetLanguageText(36), config::GetColour(ColourEntry::DialogHotText));
  });
  for (;;)
    if (std::optional<bool> answer = Answer(ui::ReadFullKey(), true)) return *answer;
}

// The name up to its last '.'.
std::string BaseNameOf(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The question of a restart file written by reply building: the board's name, and whether to go on.
bool AskResumeBuilding(const std::string& board) {
  const std::string first = "Replies for " + board + " were being built when the program stopped.";
  const std::string second = std::string("Go on building them? (") + AnswerLetter(0) + "/" + AnswerLetter(1) + ")";
  ui::ScreenGuard guard;
  guard.Draw([&] {
    const int w = int(std::max(first.size(), second.size())) / 2;
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - w - 2, 6, c + w + 2, 11, config::GetColour(ColourEntry::DialogFrame),
                   config::GetColour(ColourEntry::DialogTitle), nullptr);
    ui::PutCentred(8, first, config::GetColour(ColourEntry::DialogText));
    ui::PutCentred(9, second, config::GetColour(ColourEntry::DialogHotText));
  });
  for (;;)
    if (std::optional<bool> answer = Answer(ui::ReadFullKey(), true)) return *answer;
}

}  // namespace

bool CheckRestart() {
  if (WorkFilesInUse()) return false;
  model::OpenPacketState& state = model::PacketState();
  state.packetFileName.clear();
  std::optional<RestartContents> restart = ReadRestartFile();
  ui::SavedScreen saved = ui::SaveScreen();
  Session().browsedDir = platform::FieldText(config::Cfg().packetDir);
  // A file of reply building names a board, not a packet: start-up resumes that.
  if (restart && !restart->name.empty() && !restart->replyBuildMode) {
    state.packetFileName = restart->name;
    state.archiverCode = restart->archiverCode;
    state.repliesLoaded = restart->repliesLoaded != 0;
    CurrentPacketInfo() = restart->packetInfo;
    if (AskReopen()) {
      ui::RestoreScreen(saved);
      PacketsInf inf;
      if (!inf.Open()) {
        ui::ErrorBox("Could not create packets.inf!");
        return false;
      }
      inf.Close();
      state.packetBaseName = BaseNameOf(restart->name);
      OpenPacket(restart->name, true);
      return false;
    }
  }
  // A file of reply building names a board, not a packet file: its name is not cut as a packet's, and
  // its 16 bytes hold no packet record.
  if (restart && !restart->name.empty() && restart->replyBuildMode && AskResumeBuilding(restart->name)) {
    ui::RestoreScreen(saved);
    state.packetBaseName = restart->name;
    state.archiverCode = restart->archiverCode;
    state.repliesLoaded = restart->repliesLoaded != 0;
    BuildReplies(true);
    return false;
  }
  ui::RestoreScreen(saved);
  state.repliesLoaded = false;
  return true;
}

bool ReplyWorkHoldsReplies() {
  const std::string dir = platform::FieldText(config::Cfg().replyWorkDir);
  for (const platform::DirEntry& entry : platform::FindFiles(dir, "*.*")) {
    const bool workFile = entry.name.size() > 4 &&
                          platform::SameIgnoringCase(entry.name.substr(entry.name.size() - 4), ".upl");
    if (!workFile || entry.size > model::kReplyFileHeaderSize) return true;
  }
  return false;
}

bool MayClearReplyWork() {
  if (!ReplyWorkHoldsReplies()) return true;
  const std::string question = std::string("Delete them and open this packet? (") + AnswerLetter(0) + "/" +
                               AnswerLetter(1) + ")";
  ui::ScreenGuard guard;
  guard.Draw([&question] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - 34, 8, c + 35, 15, config::GetColour(ColourEntry::ErrorFrame),
                   config::GetColour(ColourEntry::ErrorTitle), "Replies not packed");
    ui::PutCentred(10, "The reply work directory holds replies that were never packed",
                   config::GetColour(ColourEntry::ErrorText));
    ui::PutCentred(11, "into a reply packet. Opening this packet deletes them.",
                   config::GetColour(ColourEntry::ErrorText));
    ui::PutCentred(13, question, config::GetColour(ColourEntry::ErrorHotText));
  });
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (!key.Extended() && key.ch == ui::kEsc) return false;
    if (std::optional<bool> answer = Answer(key, false)) return *answer;
  }
}

}  // namespace packets
