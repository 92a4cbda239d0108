// The table editor: the 256 characters in a 16 x 16 grid, each with the character that replaces it.
// Enter on a character's translation picks it as the source; Enter on another character makes that the
// source's translation.
#include <string>

#include "config/translation.h"
#include "platform/endian.h"
#include "setup/setupui.h"
#include "setup/translationsetup.h"
#include "ui/editline.h"
#include "ui/screen.h"

namespace setup {

namespace {

constexpr uint8_t kFrameAttr = 25, kTitleAttr = 31, kHelpAttr = 23, kCharAttr = 31, kMapAttr = 23,
                  kCursorAttr = 64;
constexpr uint8_t kNameAttr = 27, kNameFillAttr = 31, kNameArrowAttr = 26;
constexpr const char* kHelp = "ALT-N = Table name, ALT-T = Table type (in/out), ENTER = edit";

struct Editor {
  config::TranslationRecord& record;
  int cell = 0;            // the character under the cursor
  int source = -1;         // -1 while the source is chosen, else the source character
  uint8_t underCursor = kMapAttr;

  static int Centre() { return ui::Screen().columns / 2; }
  static int X(int k) { return Centre() - 40 + 5 * (k / 16); }
  static int Y(int k) { return 8 + k % 16; }
  int CursorX() const { return X(cell) + (source < 0 ? 3 : 2); }

  void DrawTitle() {
    const int c = Centre();
    std::string title = platform::FieldText(record.name);
    title += record.direction == config::kTableInbound ? " (In)" : " (Out)";
    ui::OpenWindow(c - 35, 3, c + 36, 5, kFrameAttr, kTitleAttr, title.c_str());
    ui::PutCentred(4, kHelp, kHelpAttr);
  }
  void DrawCell(int k) {
    ui::PutChar(X(k) + 2, Y(k), uint8_t(k), kCharAttr);
    ui::PutChar(X(k) + 3, Y(k), record.map[k], kMapAttr);
  }
  void ShowCursor() {
    underCursor = ui::CellAttr(CursorX(), Y(cell));
    ui::SetCellAttr(CursorX(), Y(cell), kCursorAttr);
  }
  void HideCursor() { ui::SetCellAttr(CursorX(), Y(cell), underCursor); }
  void Draw() {
    DrawTitle();
    ui::OpenWindow(Centre() - 39, 7, Centre() + 40, 24, kFrameAttr, kTitleAttr, nullptr);
    for (int k = 0; k < 256; ++k) DrawCell(k);
    ShowCursor();
  }
  void MoveTo(int k) {
    HideCursor();
    cell = k;
    ShowCursor();
  }
  // One cell in the grid, wrapping at its edges.
  void Step(int columns, int rows) {
    const int column = (cell / 16 + columns + 16) % 16, row = (cell % 16 + rows + 16) % 16;
    MoveTo(column * 16 + row);
  }
  void Enter() {
    HideCursor();
    if (source < 0) {
      source = cell;
    } else {
      record.map[source] = uint8_t(cell);
      DrawCell(source);
      cell = source;
      source = -1;
    }
    ShowCursor();
  }
  void EditName() {
    HideCursor();
    const int c = Centre();
    ui::ClearBox(c - 34, 4, c + 35, 4, kFrameAttr);
    ui::PutText(c - 33, 4, "Charset:", kTitleAttr);
    std::string name = platform::FieldText(record.name);
    ui::EditLine(c - 24, 4, int(config::kTableNameLength), int(config::kTableNameLength), name, ui::kEditUpperCase,
                 kNameAttr, kNameFillAttr, kNameArrowAttr);
    platform::SetFieldText(record.name, name);
    ui::HideCursor();
    ui::ClearBox(c - 34, 4, c + 35, 4, kFrameAttr);
    DrawTitle();
    ShowCursor();
  }
};

}  // namespace

void EditTranslationTable(config::TranslationRecord& record) {
  Editor e{record};
  ui::ScreenGuard guard;
  guard.Draw([&] { e.Draw(); });
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.Is(ui::kEsc)) return;
    if (key.Is(ui::kEnter)) {
      e.Enter();
    } else if (key.IsScan(ui::scan::Left)) {
      e.Step(-1, 0);
    } else if (key.IsScan(ui::scan::Right)) {
      e.Step(1, 0);
    } else if (key.IsScan(ui::scan::Up)) {
      e.Step(0, -1);
    } else if (key.IsScan(ui::scan::Down)) {
      e.Step(0, 1);
    } else if (key.IsScan(ui::scan::AltT)) {
      record.direction = record.direction == config::kTableInbound ? config::kTableOutbound : config::kTableInbound;
      e.HideCursor();
      e.DrawTitle();
      e.ShowCursor();
    } else if (key.IsScan(ui::scan::AltN)) {
      e.EditName();
    } else if (!key.Extended()) {
      e.MoveTo(key.ch);
    }
  }
}

}  // namespace setup
