// The areas of a board, read from its host information file, with a mark for each area override in the
// board's .ini; Enter edits the override of the area under the bar, or of every selected area.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/records.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "setup/preferencescreens.h"
#include "setup/setupui.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;

namespace {

constexpr uint8_t kQwkHost = 0, kOmenHost = 253, kHippoHost = 254;

struct Area {
  model::AreaRecord record;
  bool selected = false;
  bool hasOverride = false;
};

struct Board {
  uint8_t hostType = 0;
  std::vector<Area> areas;

  // What finds the area's record in the .ini: the title for Hippo hosts, else the echo tag.
  std::string Key(const Area& a) const {
    if (hostType == kHippoHost) return platform::FieldText(a.record.areaTitle);
    return platform::FieldText(a.record.areaTag);
  }
};

std::optional<Board> ReadBoard(const std::string& packet) {
  const std::string dir = platform::FieldText(config::Cfg().dataDir);
  platform::File inf(dir + packet + ".inf", "rb");
  if (!inf) {
    ui::ErrorBox("Can't open .inf file!");
    return std::nullopt;
  }
  uint8_t header[model::kPacketInfoSize];
  if (!inf.ReadExact(header, sizeof header)) {
    ui::ErrorBox("Can't read .inf file!");
    return std::nullopt;
  }
  Board board;
  board.hostType = header[0];
  uint8_t bytes[sizeof(model::AreaRecord)];
  while (inf.ReadExact(bytes, sizeof bytes)) {
    Area a;
    platform::RecordFromBytes(a.record, bytes);
    board.areas.push_back(a);
  }
  return board;
}

// The keys of the area records of the .ini (from record 2 on). A record whose area the host information
// does not list now is kept: the board may list it again, and the user's settings stay.
std::vector<std::string> OverrideKeys(const std::string& packet) {
  std::vector<std::string> keys;
  platform::File ini(platform::FieldText(config::Cfg().dataDir) + packet + ".ini", "rb");
  if (!ini) return keys;
  config::PreferenceRecord r;
  uint8_t bytes[sizeof r];
  for (int64_t index = 0; ini.ReadExact(bytes, sizeof bytes); ++index) {
    if (index == 0) continue;
    platform::RecordFromBytes(r, bytes);
    keys.push_back(platform::FieldText(r.key));
  }
  return keys;
}

void MarkOverrides(Board& board, const std::string& packet) {
  // A long file takes a moment: the "please wait" text meanwhile.
  if (platform::FileSize(platform::FieldText(config::Cfg().dataDir) + packet + ".ini") > 2048) {
    const std::string text = config::GetLanguageText(293);
    const int c = ui::Screen().columns / 2, half = int(text.size()) / 2;
    ui::OpenWindow(c - half - 3, 10, c + half + 3, 12, Colour(ColourEntry::DialogFrame),
                   Colour(ColourEntry::DialogTitle), nullptr);
    ui::PutCentred(11, text, Colour(ColourEntry::DialogText));
  }
  const std::vector<std::string> keys = OverrideKeys(packet);
  for (Area& a : board.areas) a.hasOverride = std::ranges::find(keys, board.Key(a)) != keys.end();
}

// Cuts the area's record out of the .ini; the later records move down.
void RemoveOverride(const std::string& packet, const std::string& key) {
  const std::string path = platform::FieldText(config::Cfg().dataDir) + packet + ".ini";
  platform::File ini(path, "rb");
  if (!ini) return;
  std::vector<uint8_t> kept;
  config::PreferenceRecord r;
  uint8_t bytes[sizeof r];
  for (int64_t index = 0; ini.ReadExact(bytes, sizeof bytes); ++index) {
    platform::RecordFromBytes(r, bytes);
    if (index > 0 && platform::FieldText(r.key) == key) continue;
    kept.insert(kept.end(), bytes, bytes + sizeof bytes);
  }
  ini.Close();
  platform::File out(path, "wb");
  if (out) out.Write(kept.data(), kept.size());
}

std::string AreaType(const Board& board, const Area& a) {
  if (board.hostType == kQwkHost) return "QWK";
  const uint16_t flags = a.record.areaFlags;
  if ((flags & model::kAreaNetworked) && (flags & model::kAreaNetmail)) return "Net";
  if (flags & model::kAreaNetworked) return "Echo";
  return board.hostType == kOmenHost ? "OMEN" : "Local";
}

}  // namespace

void RunAreaOverrideList(const std::string& packet) {
  if (!platform::IsPlainFileName(packet)) return;
  std::optional<Board> read = ReadBoard(packet);
  if (!read) return;
  Board& board = *read;
  ui::ScreenGuard guard;
  MarkOverrides(board, packet);
  uint32_t count = uint32_t(board.areas.size());

  ui::PickList list;
  list.count = &count;
  list.left = 4;
  list.right = 77;
  list.firstRow = 6;
  list.barAttr = Colour(ColourEntry::AreaPickBar);
  list.normalAttr = Colour(ColourEntry::AreaPickText);
  auto drawWindow = [&] {
    const int rows = ui::Screen().rows;
    ui::OpenWindow(3, 3, 78, rows - 1, Colour(ColourEntry::AreaPickFrame), Colour(ColourEntry::AreaPickTitle),
                   config::GetLanguageText(21));
    ui::PutText(5, 4, " Area Type  Description                                  Area tag",
                Colour(ColourEntry::AreaPickHeading));
    ui::DrawSeparator(3, 78, 5, Colour(ColourEntry::AreaPickFrame));
  };
  list.layout = [&](ui::PickList& l) {
    l.lastRow = ui::Screen().rows - 2;
    drawWindow();
  };
  list.drawItem = [&](int row, int item) {
    ui::ClearBox(4, row, 77, row, Colour(ColourEntry::AreaPickText));
    if (item < 1 || item > int(count)) return;
    const Area& a = board.areas[size_t(item - 1)];
    std::string number = platform::FieldText(a.record.areaNumber);
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    ui::PutText(5, row, number.substr(number.size() - 5), Colour(ColourEntry::AreaPickNumber));
    if (a.hasOverride) ui::PutChar(4, row, 254, Colour(ColourEntry::AreaPickOverride));
    if (a.selected) ui::PutChar(5, row, 254, Colour(ColourEntry::AreaPickSelected));
    ui::PutText(11, row, AreaType(board, a), Colour(ColourEntry::AreaPickType));
    ui::PutText(17, row, platform::FieldText(a.record.areaTitle).substr(0, 44), Colour(ColourEntry::AreaPickText));
    ui::PutText(62, row, platform::FieldText(a.record.areaTag).substr(0, 15), Colour(ColourEntry::AreaPickTag));
  };
  auto current = [&](ui::PickList& l) -> Area& { return board.areas[size_t(l.top + l.bar - 1)]; };
  auto all = [&](auto change) {
    return [&, change](ui::PickList&) {
      for (Area& a : board.areas) change(a);
      return 1;
    };
  };
  ui::AddPickListKey(' ', 0, [&](ui::PickList& l) {
    if (count == 0) return 0;
    current(l).selected = !current(l).selected;
    if (l.top + l.bar < int(count)) {
      if (l.bar < l.lastRow - l.firstRow + 1) ++l.bar; else ++l.top;
    }
    return 1;
  }, list);
  ui::AddPickListKey('+', 0, all([](Area& a) { a.selected = true; }), list);
  ui::AddPickListKey('-', 0, all([](Area& a) { a.selected = false; }), list);
  ui::AddPickListKey('*', 0, all([](Area& a) { a.selected = !a.selected; }), list);
  ui::AddPickListKey(0, ui::scan::Delete, [&](ui::PickList& l) {
    if (count == 0) return 0;
    RemoveOverride(packet, board.Key(current(l)));
    MarkOverrides(board, packet);
    return 1;
  }, list);

  for (;;) {
    drawWindow();
    const uint32_t chosen = ui::RunPickList(list);
    if (chosen == 0) break;
    std::vector<std::string> keys;
    for (const Area& a : board.areas)
      if (a.selected) keys.push_back(board.Key(a));
    const std::string barKey = board.Key(board.areas[chosen - 1]);
    if (keys.empty()) keys.push_back(barKey);
    EditPreferences(3, packet, keys, barKey);
    MarkOverrides(board, packet);
  }
  ui::FreePickListKeys(list);
}

}  // namespace setup
