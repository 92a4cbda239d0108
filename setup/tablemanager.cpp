// The table manager: tables.dat as a list, one table per row.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "config/tablesfile.h"
#include "platform/endian.h"
#include "setup/setupui.h"
#include "setup/translationsetup.h"
#include "ui/screen.h"

namespace setup {

namespace {

// The manager's own attributes (not colour entries).
constexpr uint8_t kFrameAttr = 25, kTitleAttr = 31, kHelpAttr = 23, kRowAttr = 31, kBarAttr = 112;
constexpr uint8_t kAskFrameAttr = 76, kAskTitleAttr = 79, kAskTextAttr = 64;
constexpr int kVisible = 15, kFirstRow = 8;

int Centre() { return ui::Screen().columns / 2; }

// "Yes, please" / "No, don't!"; starts on no. True for yes.
bool ConfirmDelete() {
  ui::ScreenGuard guard;
  const int c = Centre();
  bool yes = false;
  auto mark = [&] {
    ui::SetBoxAttr(c - 19, 11, c + 20, 11, yes ? kBarAttr : kAskTextAttr);
    ui::SetBoxAttr(c - 19, 12, c + 20, 12, yes ? kAskTextAttr : kBarAttr);
  };
  guard.Draw([&] {
    ui::OpenWindow(c - 20, 9, c + 21, 14, kAskFrameAttr, kAskTitleAttr, "Really delete translation table?");
    ui::PutCentred(11, "Yes, please", kAskTextAttr);
    ui::PutCentred(12, "No, don't!", kAskTextAttr);
    mark();
  });
  for (;;) {
    ui::Key key = ReadSetupKey();
    if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down)) yes = !yes;
    if (key.Is('Y') || key.Is('y')) yes = true;
    if (key.Is('N') || key.Is('n')) yes = false;
    if (key.Is(ui::kEnter)) return yes;
    mark();
  }
}

struct Manager {
  config::TablesFile file;
  int selected = 0, top = 0;

  void DrawRow(int row) {
    const int c = Centre(), y = kFirstRow + row, index = top + row;
    ui::SetBoxAttr(c - 22, y, c + 21, y, kRowAttr);
    ui::ClearBox(c - 22, y, c + 21, y, kRowAttr);
    config::TranslationRecord& record = config::Translation().working;
    if (index >= file.Count() || !file.Read(index, record)) return;
    char number[16];
    std::snprintf(number, sizeof number, "%3i", index + 1);
    ui::PutText(c - 21, y, number, kRowAttr);
    ui::PutText(c - 17, y, record.direction == config::kTableInbound ? "In " : "Out", kRowAttr);
    ui::PutText(c - 13, y, platform::FieldText(record.name), kRowAttr);
  }
  void DrawList() {
    for (int row = 0; row < kVisible; ++row) DrawRow(row);
    if (file.Count() > 0) ui::SetBoxAttr(Centre() - 22, kFirstRow + selected - top, Centre() + 21,
                                         kFirstRow + selected - top, kBarAttr);
  }
  void Draw() {
    const int c = Centre();
    ui::OpenWindow(c - 35, 3, c + 36, 5, kFrameAttr, kTitleAttr, "Translation table setup");
    ui::PutCentred(4, "(INS)ert/(DEL)ete/(E)dit, (ENTER) to select or use (D)efault table", kHelpAttr);
    ui::OpenWindow(c - 23, 7, c + 22, 23, kFrameAttr, kTitleAttr, nullptr);
    DrawList();
  }
  void Move(int step) {
    const int count = file.Count();
    selected = std::clamp(selected + step, 0, std::max(count - 1, 0));
    if (selected < top) top = selected;
    if (selected >= top + kVisible) top = selected - kVisible + 1;
  }
};

}  // namespace

void ManageTranslationTables(std::string* nameOut, config::TranslationTable* table) {
  Manager m;
  if (!m.file.IsOpen()) return;
  ui::ScreenGuard guard;
  guard.Draw([&] { m.Draw(); });
  config::TranslationRecord& working = config::Translation().working;
  for (;;) {
    ui::Key key = ReadSetupKey();
    const int count = m.file.Count();
    const uint8_t ch = uint8_t(key.ch >= 'a' && key.ch <= 'z' ? key.ch - 32 : key.ch);
    if (key.IsScan(ui::scan::Up)) m.Move(-1);
    if (key.IsScan(ui::scan::Down)) m.Move(1);
    if (key.IsScan(ui::scan::Insert) && count < int(config::kMaxTranslationTables))
      m.file.Append(config::NewTranslationRecord(working.direction));
    if (key.IsScan(ui::scan::Delete) && count > 0 && ConfirmDelete()) {
      m.file.Delete(m.selected);
      if (m.selected >= m.file.Count()) m.Move(-1);
      m.top = std::min(m.top, m.selected);
    }
    if (ch == 'E' && count > 0 && m.file.Read(m.selected, working)) {
      config::TranslationRecord edited = working;
      EditTranslationTable(edited);
      m.file.Write(m.selected, edited);
      working = edited;
      m.Draw();
    }
    if (key.Is(ui::kEnter) && count > 0 && m.file.Read(m.selected, working)) {
      if (nameOut) *nameOut = platform::FieldText(working.name);
      if (table) {
        std::copy(std::begin(working.map), std::end(working.map), table->map.begin());
        table->name = platform::FieldText(working.name);
      }
      return;
    }
    if (ch == 'D') {
      if (table) {
        config::SetIdentity(*table);
        table->name.clear();
      }
      if (nameOut) nameOut->clear();
      return;
    }
    if (key.Is(ui::kEsc)) return;
    m.DrawList();
  }
}

}  // namespace setup
