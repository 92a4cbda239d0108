#include "packets/packetlist.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "formats/formattable.h"
#include "packets/archivers.h"
#include "packets/opening.h"
#include "packets/packetinfo.h"
#include "packets/restartcheck.h"
#include "packets/session.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace packets {
namespace {

using config::ColourEntry;
using config::GetColour;

int CompareNoCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A packet numbered at an earlier close: three decimal digits follow the last '.'.
bool IsNumberedPacket(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() < dot + 4) return false;
  for (size_t i = dot + 1; i <= dot + 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Whether the new entry x belongs directly after list[n].
bool Accepts(const std::vector<PacketListEntry>& list, size_t n, const PacketListEntry& x, uint8_t sortKey) {
  const PacketListEntry& entry = list[n];
  const PacketListEntry* next = n + 1 < list.size() ? &list[n + 1] : nullptr;
  const std::string name = x.FullName();
  if (x.IsDirectory())
    return (!next || next->IsDirectory()) && entry.IsDirectory() && CompareNoCase(entry.FullName(), name) < 0 &&
           (!next || CompareNoCase(next->FullName(), name) > 0);
  if (entry.IsDirectory()) return false;
  switch (sortKey) {
    case kSortByName:
      return CompareNoCase(entry.FullName(), name) < 0 &&
             (!next || next->IsDirectory() || CompareNoCase(next->FullName(), name) > 0);
    case kSortByExtension: {
      int extensions = CompareNoCase(entry.extension, x.extension);
      if (extensions > 0) return false;
      if (!next || next->IsDirectory() || CompareNoCase(next->extension, x.extension) > 0) return true;
      return extensions == 0 && CompareNoCase(entry.baseName, name) < 0 && CompareNoCase(next->baseName, name) > 0;
    }
    default:  // newest first; among equal times the one found first stays first
      return entry.fileTime >= x.fileTime && (!next || next->fileTime < x.fileTime || next->IsDirectory());
  }
}

bool SameDirectory(const std::string& a, const std::string& b) { return CompareNoCase(a, b) == 0; }

// The columns of a name in a row: those of the 8.3 name and extension (5 to 18), or, for a longer name,
// those of the date as well (5 to 35).
constexpr size_t kNameWidth = 14, kLongNameWidth = 31;

// The name as far as width cells take it; a cut name ends with character 175 ("»").
std::string FitName(const std::string& name, size_t width) {
  if (name.size() <= width || width == 0) return name;
  return name.substr(0, width - 1) + char(175);
}

const char* FormatLabel(uint8_t packetType) {
  const model::PacketFormat* format = formats::FindFormat(packetType);
  return format ? format->listLabel : "     ";
}

// Shown where a packet never opened has its statistics (messages, personal, read, format, reply).
constexpr const char* kStatisticsPlaceholder =
    "\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4";

// The list screen's state while it runs.
struct ListScreen {
  PacketsInf inf;
  std::string browsedDir;
  std::vector<PacketListEntry> entries;
  uint32_t count = 0;

  int BottomRow() const { return ui::Screen().rows; }

  bool ReadRecord(const PacketListEntry& entry, PacketInfo& record) {
    return entry.infoRecord != 0 && inf.Read(entry.infoRecord, record);
  }

  void DrawRow(int y, int item) {
    ui::ClearBox(4, y, 77, y, GetColour(ColourEntry::PacketListRow));
    if (item < 1 || size_t(item) > entries.size()) return;
    ui::ClearBox(1, BottomRow(), ui::Screen().columns, BottomRow(), GetColour(ColourEntry::Background));
    const PacketListEntry& entry = entries[size_t(item) - 1];
    PacketInfo record{};
    bool hasRecord = ReadRecord(entry, record);
    uint8_t nameAttr =
        GetColour(hasRecord && record.keptUnpacked ? ColourEntry::PacketListUnpacked : ColourEntry::PacketListRow);
    bool dateShown = true;
    if (entry.baseName.size() <= 8 && entry.extension.size() <= 3) {
      ui::PutText(5, y, entry.baseName, nameAttr);
      ui::PutText(14, y, entry.extension, nameAttr);
    } else {
      // A longer name is written whole, never cut to look like another packet's 8.3 name; when it needs
      // the date's columns too, it takes them.
      const std::string name = entry.FullName();
      ui::PutText(5, y, FitName(name, kLongNameWidth), nameAttr);
      dateShown = name.size() <= kNameWidth;
    }
    if (dateShown) ui::PutText(20, y, config::FormatFileDate(entry.fileTime), GetColour(ColourEntry::PacketListDate));
    ui::PutChar(47, y, ui::kFrameVertical, GetColour(ColourEntry::PacketListFrame));
    if (entry.IsDirectory()) {
      ui::PutText(41, y, "<DIR>", GetColour(ColourEntry::PacketListSize));
    } else {
      char size[24];
      std::snprintf(size, sizeof size, "%10lu", static_cast<unsigned long>(entry.fileSize));
      ui::PutText(36, y, size, GetColour(ColourEntry::PacketListSize));
    }
    if (!hasRecord) {
      ui::PutText(49, y, kStatisticsPlaceholder, GetColour(ColourEntry::PacketListNoStats));
      return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%5u", unsigned(record.totalMessages));
    ui::PutText(49, y, number, GetColour(ColourEntry::PacketListMessages));
    std::snprintf(number, sizeof number, "%5u", unsigned(record.personalMessages));
    ui::PutText(55, y, number, GetColour(ColourEntry::PacketListPersonal));
    std::snprintf(number, sizeof number, "%3d%%", std::min(int(record.percentRead), 100));  // a damaged record says more
    ui::PutText(61, y, number, GetColour(ColourEntry::PacketListPercent));
    ui::PutText(67, y, FormatLabel(record.packetType), GetColour(ColourEntry::PacketListFormat));
    ui::PutText(73, y, entry.replyExists ? "Yes" : "No ", GetColour(ColourEntry::PacketListReply));
    ui::PutText(1, BottomRow(), platform::FieldText(record.description), GetColour(ColourEntry::Background));
  }

  void DrawFrame() {
    int rows = ui::Screen().rows;
    ui::OpenWindow(3, 3, 78, rows - 2, GetColour(ColourEntry::PacketListFrame), GetColour(ColourEntry::PacketListTitle),
                   config::GetLanguageText(9));
    ui::PutCentred(rows - 2, std::string(" ") + config::GetLanguageText(321) + " ",
                   GetColour(ColourEntry::PacketListTitle));
    ui::PutText(5, 4, config::GetLanguageText(10), GetColour(ColourEntry::PacketListHeading));
    ui::DrawSeparator(3, 78, 5, GetColour(ColourEntry::PacketListFrame));
  }

  void Collect() {
    entries = CollectPacketListEntries(browsedDir);
    if (SameDirectory(browsedDir, config::Cfg().packetDir)) ReconcilePacketsInf(inf, entries);
    count = uint32_t(entries.size());
  }

  // The name of the reply packet the delete window offers, "" when there is none to name.
  static std::string ReplyNameFor(const PacketInfo& record) {
    std::string name = platform::FieldText(record.fileName);
    if (NamedByBoardId(record.packetType)) {
      std::string id = name.size() > 4 ? name.substr(4, 2) : std::string();
      auto found = platform::FindFiles(config::Cfg().replyPacketDir, "return" + id + ".*");
      return found.empty() ? std::string() : found.front().name;
    }
    std::string extension = ReplyExtensionOf(record.packetType);
    if (extension.empty() || name.size() < 3) return {};
    return name.substr(0, name.size() - 3) + extension;
  }

  // The delete window for the entry under the bar; 1 when the packet file went (the list changed).
  int DeleteWindow(ui::PickList& list) {
    size_t index = size_t(list.bar + list.top - 1);
    if (index >= entries.size()) return 0;
    PacketListEntry& entry = entries[index];
    if (entry.IsDirectory()) {
      ui::ErrorBox(config::GetLanguageText(275));
      return 0;
    }
    PacketInfo record{};
    bool hasRecord = ReadRecord(entry, record);
    if (!hasRecord) platform::SetFieldText(record.fileName, entry.FullName());
    std::string fileName = hasRecord ? platform::FieldText(record.fileName) : entry.FullName();
    std::string replyName = hasRecord ? ReplyNameFor(record) : std::string();
    bool replyEnabled = hasRecord && !replyName.empty() && platform::IsPlainFileName(replyName) &&
                        platform::FileSize(std::string(config::Cfg().replyPacketDir) + replyName) >= 0;

    // The window grows with the name as far as the screen lets it; a longer name is shown cut.
    const size_t widest = size_t(std::min(62, 2 * (ui::Screen().columns - 59)));
    const std::string shownName = FitName(fileName, widest);
    const std::string shownReply = replyName.empty() ? std::string("(none)") : FitName(replyName, widest);
    int length = NamedByBoardId(record.packetType) ? 12 : int(shownName.size());
    ui::ScreenGuard guard;
    ui::OpenWindow(32 - length / 2, 10, length % 2 + length / 2 + 58, 15, GetColour(ColourEntry::DialogFrame),
                   GetColour(ColourEntry::DialogTitle), config::GetLanguageText(29));
    const int box = 35 - length / 2;
    ui::ScreenState& screen = ui::Screen();
    auto drawEntry = [&](int y, int text, const std::string& name, bool enabled) {
      uint8_t attr = GetColour(enabled ? ColourEntry::DialogText : ColourEntry::DialogDisabled);
      ui::PutText(box, y, "[ ]", attr);
      screen.labelAttr = attr;
      screen.hotAttr = GetColour(enabled ? ColourEntry::DialogHotText : ColourEntry::DialogDisabled);
      char hot = ui::PutHotText(box + 4, y, config::GetLanguageText(text));
      ui::PutText(box + 4 + int(ui::HotTextPlain(config::GetLanguageText(text)).size()), y, name, attr);
      return char(std::toupper(static_cast<unsigned char>(hot)));
    };
    char packetHot = drawEntry(12, 30, shownName, true);
    char replyHot = drawEntry(13, 31, shownReply, replyEnabled);
    bool marks[2] = {true, false};
    auto drawMarks = [&] {
      ui::PutChar(box + 1, 12, marks[0] ? 251 : ' ', GetColour(ColourEntry::DialogText));
      ui::PutChar(box + 1, 13, marks[1] ? 251 : ' ',
                  GetColour(replyEnabled ? ColourEntry::DialogText : ColourEntry::DialogDisabled));
    };
    for (;;) {
      drawMarks();
      ui::Key key = ui::ReadFullKey();
      char letter = key.Extended() ? ui::AltKeyCharacter(key.scan)
                                   : char(std::toupper(static_cast<unsigned char>(key.ch)));
      if (!key.Extended() && key.ch == ui::kEsc) return 0;
      if (!key.Extended() && key.ch == ui::kEnter) break;
      if (letter == 0) continue;
      if (packetHot && letter == packetHot)
        marks[0] = !marks[0];
      else if (replyEnabled && replyHot && letter == replyHot)
        marks[1] = !marks[1];
    }
    guard.Restore();
    if (marks[1] && replyEnabled) {
      platform::RemoveFile(std::string(config::Cfg().replyPacketDir) + replyName);
      entry.replyExists = false;
    }
    if (!marks[0]) return 0;
    platform::RemoveFile(browsedDir + entry.FullName());
    entries.erase(entries.begin() + std::ptrdiff_t(index));
    count = uint32_t(entries.size());
    return 1;
  }

  void ShowEmptyNotice() {
    ui::ScreenGuard guard;
    guard.Draw([] {
      const std::string text = config::GetLanguageText(38);
      int middle = ui::Screen().columns / 2;
      int half = int(text.size()) / 2;
      ui::OpenWindow(middle - half - 3, 10, middle + half + 3, 12, GetColour(ColourEntry::ErrorFrame),
                     GetColour(ColourEntry::ErrorTitle), nullptr);
      ui::PutCentred(11, text, GetColour(ColourEntry::ErrorHotText));
    });
    ui::WaitKey(2);
  }
};

}  // namespace

PacketListEntry SplitPacketFileName(const std::string& name) {
  PacketListEntry entry;
  size_t dot = name.rfind('.');
  if (name == ".." || dot == std::string::npos) {
    entry.baseName = name;
  } else {
    entry.baseName = name.substr(0, dot);
    entry.extension = name.substr(dot + 1);
  }
  return entry;
}

void InsertPacketListEntry(std::vector<PacketListEntry>& list, PacketListEntry entry, uint8_t sortKey) {
  for (size_t n = 0; n < list.size(); ++n)
    if (Accepts(list, n, entry, sortKey)) {
      list.insert(list.begin() + std::ptrdiff_t(n + 1), std::move(entry));
      return;
    }
  list.insert(list.begin(), std::move(entry));
}

namespace {

// The read marks a local base keeps beside its configuration file (that name + ".svd") are no packet.
bool IsSavedMarksOfLocalBase(const std::string& dir, const std::string& name) {
  constexpr std::string_view kSuffix = ".svd";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
  const std::string config = dir + name.substr(0, name.size() - kSuffix.size());
  return DetectArchiver(config) == kArchiverLocalJam;
}

}  // namespace

std::vector<PacketListEntry> CollectPacketListEntries(const std::string& dir) {
  const config::ConfigRecord& cfg = config::Cfg();
  const bool withDirectories = (cfg.packetFlags & config::kListDirectories) != 0;
  const std::string patterns = platform::FieldText(cfg.packetFilePatterns);
  std::vector<platform::DirEntry> found = platform::FindFiles(dir, "*.*", withDirectories);
  // The way up, as a directory listing shows it first; the root has none.
  if (withDirectories && !dir.empty() && dir != "/")
    found.insert(found.begin(), platform::DirEntry{"..", true, 0, platform::FileTime(dir + "..")});
  std::vector<PacketListEntry> list;
  for (const platform::DirEntry& file : found) {
    // Dot files are the hidden files of this system.
    if (file.name != ".." && file.name[0] == '.') continue;
    // A local base's configuration file is known by its first bytes, whatever its name.
    if (!file.isDirectory && !IsNumberedPacket(file.name) && !platform::MatchWildcards(file.name, patterns) &&
        DetectArchiver(dir + file.name) != kArchiverLocalJam)
      continue;
    if (!file.isDirectory && IsSavedMarksOfLocalBase(dir, file.name)) continue;
    PacketListEntry entry = SplitPacketFileName(file.name);
    entry.fileTime = file.time;
    entry.fileSize = file.isDirectory ? -1 : int64_t(file.size);
    InsertPacketListEntry(list, std::move(entry), cfg.packetSortKey);
  }
  return list;
}

std::string EnterDirectory(const std::string& dir, const std::string& name) {
  if (name != "..") return dir + name + platform::kPathSeparator;
  if (dir.size() < 2) return dir;
  size_t previous = dir.rfind(platform::kPathSeparator, dir.size() - 2);
  return previous == std::string::npos ? dir : dir.substr(0, previous + 1);
}

void ShowPacketList(const std::string& openAtOnce) {
  if (!CheckRestart()) return;
  if (!openAtOnce.empty()) {
    if (!platform::IsPlainFileName(openAtOnce)) {
      ui::ErrorBox(config::GetLanguageText(214));
      return;
    }
    CurrentPacketInfo() = PacketInfo{};
    Session().browsedDir = config::Cfg().packetDir;
    OpenPacket(openAtOnce);
    return;
  }

  ListScreen screen;
  screen.browsedDir = config::Cfg().packetDir;
  if (!screen.inf.Open()) {
    ui::ErrorBox("Could not create packets.inf!");
    return;
  }
  auto clearList = [] {
    const int rows = ui::Screen().rows;
    ui::ClearBox(4, 6, 77, rows - 3, GetColour(ColourEntry::PacketListFrame));
    ui::ClearBox(1, rows, ui::Screen().columns, rows, GetColour(ColourEntry::Background));
  };
  ui::ScreenGuard guard;
  guard.Redraw([&] {
    screen.DrawFrame();
    clearList();
  });
  screen.DrawFrame();
  for (;;) {
    clearList();
    screen.Collect();
    if (screen.entries.empty()) {
      screen.inf.Close();
      screen.ShowEmptyNotice();
      return;
    }
    ui::PickList list;
    list.left = 4;
    list.right = 77;
    list.firstRow = 6;
    list.layout = [](ui::PickList& l) { l.lastRow = ui::Screen().rows - 3; };
    list.count = &screen.count;
    list.barAttr = GetColour(ColourEntry::PacketListBar);
    list.normalAttr = GetColour(ColourEntry::PacketListRow);
    list.drawItem = [&screen](int row, int item) { screen.DrawRow(row, item); };
    ui::AddPickListKey(0, ui::scan::Delete, [&screen](ui::PickList& l) { return screen.DeleteWindow(l); }, list,
                       "Delete the packet or its reply packet");
    list.helpScreen = "Packet list";
    list.enterHelp = "Open the packet, or go into the directory";
    list.escHelp = "Back to the main menu";
    uint32_t chosen = ui::RunPickList(list);
    if (chosen == 0) {
      if (screen.entries.empty()) continue;  // the last packet was deleted: say so
      screen.inf.Close();
      return;
    }
    if (chosen > screen.entries.size()) continue;
    const PacketListEntry entry = screen.entries[chosen - 1];
    if (entry.IsDirectory()) {
      screen.browsedDir = EnterDirectory(screen.browsedDir, entry.FullName());
      continue;
    }
    PacketInfo record{};
    if (!screen.ReadRecord(entry, record)) record = PacketInfo{};
    CurrentPacketInfo() = record;
    screen.entries.clear();
    guard.Restore();
    screen.inf.Close();
    Session().browsedDir = screen.browsedDir;
    OpenPacket(entry.FullName());
    return;
  }
}

}  // namespace packets
