#include "packets/hostpackets.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "formats/formattable.h"
#include "model/records.h"
#include "packets/packetinfo.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {
namespace {

using config::ColourEntry;
using config::GetColour;

// Where the board's name starts in the information block, and how much of it is shown.
constexpr size_t kBoardNameOffset = 235, kBoardNameShown = 30;

bool HasIniFile(const std::string& baseName) {
  return platform::FileExists(std::string(config::Cfg().dataDir) + baseName + ".ini");
}

bool ReplyPacketPresent(const HostInfoEntry& entry) {
  std::string name = HostReplyPacketName(entry);
  return !name.empty() && platform::FileExists(std::string(config::Cfg().replyPacketDir) + name);
}

void ShowPleaseWait() {
  const std::string text = config::GetLanguageText(293);
  int middle = ui::Screen().columns / 2;
  int half = int(text.size()) / 2;
  ui::OpenWindow(middle - half - 3, 10, middle + half + 3, 12, GetColour(ColourEntry::DialogFrame),
                 GetColour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(11, text, GetColour(ColourEntry::DialogText));
}

void ShowNoPackets() {
  int middle = ui::Screen().columns / 2;
  ui::OpenWindow(middle - 15, 10, middle + 15, 14, GetColour(ColourEntry::ErrorFrame),
                 GetColour(ColourEntry::ErrorTitle), nullptr);
  ui::PutCentred(12, "No mail packets found", GetColour(ColourEntry::ErrorHotText));
  ui::WaitKey(2);
}

}  // namespace

std::string HostReplyPacketName(const HostInfoEntry& entry) {
  if (!platform::IsPlainFileName(entry.baseName)) return {};
  const model::PacketFormat& format = formats::FormatOfHostInfo(entry.hostType);
  if (format.namedByBoardId) {
    auto found = platform::FindFiles(config::Cfg().replyPacketDir, "return" + entry.baseName + ".*");
    return found.empty() ? std::string() : found.front().name;
  }
  return entry.baseName + format.replyExtension;
}

std::vector<HostInfoEntry> CollectHostPackets(bool markIniFiles) {
  const std::string dataDir = config::Cfg().dataDir;
  std::vector<HostInfoEntry> entries;
  for (const platform::DirEntry& file : platform::FindFiles(dataDir, "*.inf")) {
    if (entries.size() >= kMaxHostEntries) break;
    std::string lower = file.name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "packets.inf") continue;
    uint8_t block[model::kPacketInfoSize];
    platform::File in(dataDir + file.name, "rb");
    if (!in || !in.ReadExact(block, sizeof block)) continue;
    // A set of local bases has no reply packet to build; its settings are still a board's.
    if (!markIniFiles && formats::FormatOfHostInfo(block[0]).localBase) continue;
    HostInfoEntry entry;
    entry.hostType = block[0];
    entry.baseName = platform::UpperAscii(file.name.substr(0, file.name.rfind('.')));
    const char* name = reinterpret_cast<const char*>(block + kBoardNameOffset);
    entry.hostDescription.assign(name, strnlen(name, kBoardNameShown));
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const HostInfoEntry& a, const HostInfoEntry& b) { return a.baseName < b.baseName; });
  for (HostInfoEntry& entry : entries)
    entry.mark = markIniFiles ? HasIniFile(entry.baseName) : ReplyPacketPresent(entry);
  return entries;
}

std::optional<std::string> ChooseHostPacket(bool markIniFiles) {
  ui::ScreenGuard guard;
  ui::SavedScreen background = ui::SaveScreen();
  for (;;) {
    ShowPleaseWait();
    std::vector<HostInfoEntry> entries = CollectHostPackets(markIniFiles);
    {
      ui::SavedScreen copy = background;
      ui::RestoreScreen(copy);
    }
    if (entries.empty()) {
      ShowNoPackets();
      return std::nullopt;
    }
    const int count = int(entries.size());
    const int visible = std::min(count, ui::Screen().rows - 7);
    if (visible < 1) return std::nullopt;
    ui::OpenWindow(36, 5, 77, visible + 6, GetColour(ColourEntry::HostListFrame), GetColour(ColourEntry::HostListTitle),
                   config::GetLanguageText(292));
    int top = 0, bar = 0;  // first entry shown, bar row counted from 0
    auto drawRow = [&](int row) {
      const int y = 6 + row;
      ui::ClearBox(37, y, 76, y, GetColour(ColourEntry::HostListFrame));
      const HostInfoEntry& entry = entries[size_t(top + row)];
      if (entry.mark) ui::PutChar(37, y, '*', GetColour(ColourEntry::HostListDescription));
      ui::PutText(38, y, std::string_view(entry.baseName).substr(0, 8), GetColour(ColourEntry::HostListName));
      ui::PutText(47, y, entry.hostDescription, GetColour(ColourEntry::HostListDescription));
    };
    auto drawAll = [&] {
      for (int row = 0; row < visible; ++row) drawRow(row);
    };
    auto markBar = [&] { ui::SetBoxAttr(37, 6 + bar, 76, 6 + bar, GetColour(ColourEntry::HostListBar)); };
    drawAll();
    bool rebuild = false;
    while (!rebuild) {
      markBar();
      ui::Key key = ui::ReadFullKey();
      if (!key.Extended()) {
        if (key.ch == ui::kEnter) return entries[size_t(top + bar)].baseName;
        if (key.ch == ui::kEsc) return std::nullopt;
        continue;
      }
      switch (key.scan) {
        case ui::scan::Up:
          if (bar > 0) {
            drawRow(bar--);
          } else if (top > 0) {
            --top;
            drawAll();
          }
          break;
        case ui::scan::Down:
          if (top + bar + 1 >= count) break;
          if (bar + 1 < visible) {
            drawRow(bar++);
          } else {
            ++top;
            drawAll();
          }
          break;
        case ui::scan::Delete:
          if (DeleteHostFiles(entries[size_t(top + bar)])) rebuild = true;
          break;
        case ui::scan::AltJ:
          ui::RunShell();
          break;
        default:
          break;
      }
    }
    ui::SavedScreen copy = background;
    ui::RestoreScreen(copy);
  }
}

bool DeleteHostFiles(const HostInfoEntry& entry) {
  if (!platform::IsPlainFileName(entry.baseName)) return false;
  const config::ConfigRecord& cfg = config::Cfg();
  const std::string dataDir = cfg.dataDir;
  const std::string replyName = HostReplyPacketName(entry);
  struct Choice {
    const char* text;
    std::string name;
    std::string path;
    bool enabled;
    bool marked = false;
    char hot = 0;
  };
  Choice choices[3] = {
      {"~Host information  -", entry.baseName + ".inf", dataDir + entry.baseName + ".inf", true},
      {"~Setup information -", entry.baseName + ".ini", dataDir + entry.baseName + ".ini",
       HasIniFile(entry.baseName)},
      {"~Reply packet      -", replyName, std::string(cfg.replyPacketDir) + replyName,
       !replyName.empty() && platform::FileExists(std::string(cfg.replyPacketDir) + replyName)},
  };

  const int length = formats::FormatOfHostInfo(entry.hostType).namedByBoardId ? 8 : int(entry.baseName.size());
  const int inner = length + 28;  // "[ ] ", the label, a blank and the name with its extension
  const int x1 = ui::Screen().columns / 2 - inner / 2 - 3;
  const int x2 = x1 + inner + 5;
  ui::ScreenGuard guard;
  ui::OpenWindow(x1, 11, x2, 17, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 "Delete what?");
  const int box = x1 + 3;
  ui::ScreenState& screen = ui::Screen();
  for (int i = 0; i < 3; ++i) {
    Choice& choice = choices[i];
    const int y = 13 + i;
    uint8_t attr = GetColour(choice.enabled ? ColourEntry::DialogText : ColourEntry::DialogDisabled);
    ui::PutText(box, y, "[ ]", attr);
    screen.labelAttr = attr;
    screen.hotAttr = GetColour(choice.enabled ? ColourEntry::DialogHotText : ColourEntry::DialogDisabled);
    choice.hot = char(std::toupper(static_cast<unsigned char>(ui::PutHotText(box + 4, y, choice.text))));
    ui::PutText(box + 4 + int(ui::HotTextPlain(choice.text).size()) + 1, y, choice.name, attr);
  }
  for (;;) {
    for (int i = 0; i < 3; ++i)
      ui::PutChar(box + 1, 13 + i, choices[i].marked ? 251 : ' ',
                  GetColour(choices[i].enabled ? ColourEntry::DialogText : ColourEntry::DialogDisabled));
    ui::Key key = ui::ReadFullKey();
    if (!key.Extended() && key.ch == ui::kEsc) return false;
    if (!key.Extended() && key.ch == ui::kEnter) break;
    char letter = key.Extended() ? ui::AltKeyCharacter(key.scan)
                                 : char(std::toupper(static_cast<unsigned char>(key.ch)));
    for (Choice& choice : choices)
      if (letter != 0 && choice.enabled && letter == choice.hot) choice.marked = !choice.marked;
  }
  bool deleted = false;
  for (const Choice& choice : choices)
    if (choice.marked && choice.enabled && platform::RemoveFile(choice.path)) deleted = true;
  return deleted;
}

}  // namespace packets
