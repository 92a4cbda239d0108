// Video configuration: the mode in use and the five modes' sizes and BIOS words.
#include <charconv>
#include <cstdio>

#include "config/configrecord.h"
#include "setup/setupscreens.h"
#include "setup/setupui.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;

namespace {

constexpr int kModes = 5, kLines = kModes + 1;

void DrawLine(int line) {
  const config::ConfigRecord& cfg = config::Cfg();
  const int y = 13 + line;
  const uint8_t label = Colour(ColourEntry::WindowText), value = Colour(ColourEntry::WindowValue);
  ui::ClearBox(11, y, 48, y, Colour(ColourEntry::WindowFrame));
  if (line == 0) {
    ui::PutText(12, y, "Use mode:    Cols  Rows  AX     BX", label);
    ui::PutText(22, y, std::to_string(cfg.videoModeNumber % 10), value);
    return;
  }
  const config::VideoModeEntry& mode = cfg.videoModes[line - 1];
  char text[40];
  std::snprintf(text, sizeof text, "Mode #%d :", line);
  ui::PutText(12, y, text, label);
  std::snprintf(text, sizeof text, "%-5i %-5i %-5X %-5X", int(mode.columns), int(mode.rows), unsigned(mode.ax),
                unsigned(mode.bx));
  ui::PutText(25, y, text, value);
}

void Mark(int line, bool on) {
  ui::SetBoxAttr(11, 13 + line, 20, 13 + line, on ? Colour(ColourEntry::MenuBar) : Colour(ColourEntry::WindowText));
}

void Draw(int bar) {
  OpenSetupWindow(10, 12, 49, 19, "Video Configuration");
  for (int line = 0; line < kLines; ++line) DrawLine(line);
  Mark(bar, true);
}

uint16_t EditWord(int x, int y, uint16_t value, bool hex) {
  char text[8];
  std::snprintf(text, sizeof text, hex ? "%x" : "%d", unsigned(value));
  std::string edited = text;
  EditSetupField(x, y, 5, 5, edited, ui::kEditFormMode | (hex ? ui::kEditHex : ui::kEditDigitsOnly));
  unsigned long number = 0;
  auto [ptr, error] = std::from_chars(edited.data(), edited.data() + edited.size(), number, hex ? 16 : 10);
  if (error == std::errc::result_out_of_range || number > 0xFFFF) number = 0xFFFF;
  return uint16_t(number);
}

void EditMode(int line) {
  config::VideoModeEntry& mode = config::Cfg().videoModes[line - 1];
  const int y = 13 + line;
  mode.columns = EditWord(25, y, mode.columns, false);
  DrawLine(line);
  mode.rows = EditWord(31, y, mode.rows, false);
  DrawLine(line);
  mode.ax = EditWord(37, y, mode.ax, true);
  DrawLine(line);
  mode.bx = EditWord(43, y, mode.bx, true);
  ui::HideCursor();
  DrawLine(line);
  Mark(line, true);
}

}  // namespace

void RunVideoConfiguration() {
  ui::ScreenGuard guard;
  int bar = 0;
  guard.Draw([&] { Draw(bar); });
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.Is(ui::kEsc)) return;
    if (key.Is(ui::kEnter)) {
      if (bar == 0) {
        uint8_t& number = config::Cfg().videoModeNumber;
        number = uint8_t(number >= kModes || number < 1 ? 1 : number + 1);
        DrawLine(0);
        Mark(0, true);
      } else {
        EditMode(bar);
      }
    }
    if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down)) {
      Mark(bar, false);
      bar = Wrap(bar, key.IsScan(ui::scan::Up) ? -1 : 1, kLines);
      Mark(bar, true);
    }
  }
}

}  // namespace setup
