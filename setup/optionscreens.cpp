// The option screens: a bar over the labels, Enter changes the value of the row under it.
#include <algorithm>
#include <charconv>

#include "config/configfields.h"
#include "config/configrecord.h"
#include "setup/setupscreens.h"
#include "setup/setupui.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;
using enum OptionKind;

namespace {

const OptionScreen kScreens[] = {
    {"Misc settings", 10, 12, 52, 24, 12, 32, 13, 11, 29,
     {{"Display date/time :", "miscFlags", Toggle, config::kShowDateTime},
      {"Screen saver secs :", "screenSaverSeconds", Number, 0, {}, 0, 5, 5, 32767},
      {"Append to savefile:", "miscFlags", AppendSave},
      {"Scroll bar in msgs:", "miscFlags", Toggle, config::kReaderScrollBar},
      {"Tagline after sig :", "miscFlags", Toggle, config::kTaglineAfterSignature},
      {"Left marginal     :", "leftMargin", Number, 0, {}, 0, 3, 3, 0, true},
      {"Right marginal    :", "rightMargin", Number, 0, {}, 0, 3, 3},
      {"Text justifying   :", "justifyMode", Cycle, 0, {"None", "Left", "Both"}},
      {"Scroll more down  :", "miscFlags", Toggle, config::kScrollMoreDown},
      {"BW tear line      :", "bwTearLine", Text, 0, {}, 0, 15, 15},
      {"BW version number :", "bwVersionNumber", Text, 0, {}, 0, 19, 19}}},
    {"Mail packet options", 10, 12, 53, 24, 12, 38, 13, 11, 36,
     {{"Show files in list      :", "packetFilePatterns", Patterns, 0, {}, 0, 255, 14},
      {"Sort packets by         :", "packetSortKey", Cycle, 0, {"Date", "Name", "Ext "}, 1},
      {"Display archiver output :", "miscFlags", Toggle, config::kShowArchiverOutput},
      {"Automatic packet rename :", "packetFlags", Toggle, config::kAutoRenamePacket},
      {"Auto save bookmarks     :", "packetFlags", Toggle, config::kAutoSaveBookmarks},
      {"Keep packets unpacked   :", "packetFlags", Shown, config::kKeepPacketsUnpacked},
      {" - Keep packed packets  :", "packetFlags", Toggle, config::kKeepPackedPackets},
      {"Create QWK indexes      :", "packetFlags", Toggle, config::kAlwaysCreateQwkIndexes, {}, 0, 0, 0, 0, false,
       "Always", "Detect"},
      {"Mixed case in QWK msgs  :", "packetFlags", Toggle, config::kQwkAlwaysMixedCase, {}, 0, 0, 0, 0, false,
       "Always", "Detect"},
      {"Auto move msg packet    :", "packetFlags", Toggle, config::kAutoMovePacket},
      {"Display directories     :", "packetFlags", Toggle, config::kListDirectories}}},
};

const config::ConfigField& Field(const OptionRow& row) { return *config::FindConfigField(row.field); }
uint16_t Value(const OptionRow& row) { return config::ConfigFieldNumber(config::Cfg(), Field(row)); }
void SetValue(const OptionRow& row, uint16_t value) { config::SetConfigFieldNumber(config::Cfg(), Field(row), value); }

// What the field can hold, or the row's own limit.
unsigned Limit(const OptionRow& row) {
  if (row.limit > 0) return unsigned(row.limit);
  return Field(row).width == 1 ? 0xFFu : 0xFFFFu;
}

// Decimal digits as typed; nothing readable gives 0, more than the field holds gives its largest value.
uint16_t ReadNumber(const std::string& text, const OptionRow& row) {
  unsigned long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) value = Limit(row);
  if (error == std::errc::invalid_argument) value = 0;
  return uint16_t(std::min<unsigned long>(value, Limit(row)));
}

std::string NumberText(const OptionRow& row) {
  // The screen saver is shown as the signed number it is read as.
  const uint16_t v = Value(row);
  return std::to_string(Field(row).width == 2 ? int(int16_t(v)) : int(v));
}

void DrawRow(const OptionScreen& screen, int i) {
  const OptionRow& row = screen.rows[size_t(i)];
  const int y = screen.firstRow + i;
  ui::ClearBox(screen.valueColumn, y, screen.x2 - 1, y, Colour(ColourEntry::WindowFrame));
  ui::PutText(screen.labelColumn, y, row.label, Colour(ColourEntry::WindowText));
  ui::PutText(screen.valueColumn, y, OptionValueText(row), Colour(ColourEntry::WindowValue));
}

void MarkRow(const OptionScreen& screen, int i, bool on) {
  const int y = screen.firstRow + i;
  ui::SetBoxAttr(screen.barLeft, y, screen.barRight, y,
                 on ? Colour(ColourEntry::MenuBar) : Colour(ColourEntry::WindowText));
}

void Draw(const OptionScreen& screen, int bar) {
  OpenSetupWindow(screen.x1, screen.y1, screen.x2, screen.y2, screen.title);
  for (size_t i = 0; i < screen.rows.size(); ++i) DrawRow(screen, int(i));
  MarkRow(screen, bar, true);
}

void Change(const OptionScreen& screen, int i) {
  const OptionRow& row = screen.rows[size_t(i)];
  const int y = screen.firstRow + i;
  const uint16_t value = Value(row);
  switch (row.kind) {
    case Toggle:
      SetValue(row, value ^ row.bit);
      break;
    case Shown:
      break;
    case AppendSave:
      // No -> Yes (append) -> Ask (ask wins over append) -> No.
      if (value & config::kAskAppendSaveFile)
        SetValue(row, value & ~(config::kAskAppendSaveFile | config::kAppendSaveFile));
      else if (value & config::kAppendSaveFile)
        SetValue(row, value | config::kAskAppendSaveFile);
      else
        SetValue(row, value | config::kAppendSaveFile);
      break;
    case Cycle: {
      const int last = row.firstValue + int(row.names.size()) - 1;
      SetValue(row, uint16_t(value < row.firstValue || value >= last ? row.firstValue : value + 1));
      break;
    }
    case Number: {
      std::string text = NumberText(row);
      EditSetupField(screen.valueColumn, y, row.maxLength, row.width, text, ui::kEditFormMode | ui::kEditDigitsOnly);
      uint16_t number = ReadNumber(text, row);
      if (row.zeroIsOne && number == 0) number = 1;
      SetValue(row, number);
      break;
    }
    case Text:
    case Patterns: {
      const config::ConfigField& field = Field(row);
      std::string text = config::ConfigFieldText(config::Cfg(), field);
      EditSetupField(screen.valueColumn, y, std::min(row.maxLength, int(field.width) - 1), row.width, text,
                     row.kind == Text ? ui::kEditFormMode : 0);
      config::SetConfigFieldText(config::Cfg(), field, text);
      break;
    }
  }
  ui::HideCursor();
  DrawRow(screen, i);
  MarkRow(screen, i, true);
}

}  // namespace

const OptionScreen& GetOptionScreen(OptionScreenId id) { return kScreens[int(id)]; }

std::string OptionValueText(const OptionRow& row) {
  const uint16_t value = Value(row);
  switch (row.kind) {
    case Toggle:
    case Shown:
      return (value & row.bit) ? row.onText : row.offText;
    case AppendSave:
      if (value & config::kAskAppendSaveFile) return "Ask";
      return (value & config::kAppendSaveFile) ? "Yes" : "No ";
    case Cycle: {
      const int index = int(value) - row.firstValue;
      return index >= 0 && index < int(row.names.size()) ? row.names[size_t(index)] : row.names[0];
    }
    case Number:
      return NumberText(row);
    case Text:
      return config::ConfigFieldText(config::Cfg(), Field(row));
    case Patterns:
      return config::ConfigFieldText(config::Cfg(), Field(row)).substr(0, size_t(row.width));
  }
  return {};
}

void RunOptionScreen(const OptionScreen& screen) {
  // A sort key the list does not know is shown, and kept, as the first one.
  for (const OptionRow& row : screen.rows)
    if (row.kind == Cycle && row.firstValue == 1 && (Value(row) < 1 || Value(row) > row.names.size()))
      SetValue(row, 1);
  ui::ScreenGuard guard;
  int bar = 0;
  guard.Draw([&] { Draw(screen, bar); });
  const int count = int(screen.rows.size());
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.Is(ui::kEsc)) return;
    if (key.Is(ui::kEnter)) Change(screen, bar);
    if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down)) {
      MarkRow(screen, bar, false);
      bar = Wrap(bar, key.IsScan(ui::scan::Up) ? -1 : 1, count);
      MarkRow(screen, bar, true);
    }
  }
}

}  // namespace setup
