#include "ui/picklist.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ui/helpwindow.h"
#include "ui/input.h"
#include "ui/keynames.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {
namespace {

struct Runner {
  PickList& l;
  int Visible() const { return l.lastRow - l.firstRow + 1; }
  int Count() const { return l.count ? int(*l.count) : 0; }
  int BarRow() const { return l.firstRow + l.bar - 1; }
  void Draw(int row, int item) const {
    if (l.drawItem) l.drawItem(row, item);
  }
  void Unmark() const { Draw(BarRow(), l.bar + l.top); }
  void Mark() const { SetBoxAttr(l.left, BarRow(), l.right, BarRow(), l.barAttr); }
  void Redraw() const {
    ClearBox(l.left, l.firstRow, l.right, l.lastRow, l.normalAttr);
    int rows = std::min(Visible(), Count() - l.top);
    for (int i = 0; i < rows; ++i) Draw(l.firstRow + i, l.top + 1 + i);
  }
  void DrawAll() const {
    for (int i = 0; i < Visible(); ++i) Draw(l.firstRow + i, l.top + i + 1);
    Mark();
  }
  // The list area for a new screen size, the bar on the same item: inside the rows that are left, and a
  // scrolled list fills the rows it gained.
  void Fit() const {
    if (l.layout) l.layout(l);
    const int visible = std::max(1, Visible());
    if (l.bar > visible) {
      l.top += l.bar - visible;
      l.bar = visible;
    }
    const int top = std::max(0, std::min(l.top, Count() - visible));
    if (top < l.top) {
      l.bar += l.top - top;
      l.top = top;
    }
  }

  // Runs the handlers bound to the key; true when the list must end.
  bool RunHandlers(uint8_t character, uint8_t scanCode) {
    for (auto& key : l.keys) {
      bool matches = character == 0
                         ? key.character == 0 && key.scanCode == scanCode
                         : key.character != 0 && std::toupper(key.character) == std::toupper(character);
      if (!matches || !key.handler) continue;
      Unmark();
      int changed = key.handler(l);
      if (changed == 1) {
        if (Count() == 0) {
          l.bar = 0;
          l.top = 0;
          return true;
        }
        if (l.bar + l.top > Count()) {
          if (l.bar == 1)
            --l.top;
          else
            --l.bar;
        }
        Redraw();
        Mark();
        return false;
      }
      Unmark();
      Mark();
    }
    return false;
  }
};

// The key help of a list.
HelpRows PickListHelp(const PickList& l) {
  HelpRows rows = {
      {"Up, Down", "Move the bar"}, {"PgUp, PgDn", "A page up or down"}, {"Home, End", "To the first or the last"}};
  if (!l.enterHelp.empty()) rows.push_back({"Enter", l.enterHelp});
  for (const PickListKey& key : l.keys)
    if (!key.help.empty()) rows.push_back({HelpKeyName(key.character, key.scanCode), key.help});
  if (!l.escHelp.empty()) rows.push_back({"Esc", l.escHelp});
  AddCommonHelp(rows);
  return MergeHelpRows(rows);
}

}  // namespace

uint32_t RunPickList(PickList& l) {
  Runner r{l};
  if (l.layout) l.layout(l);
  r.DrawAll();
  bool rowsLeftOut = false;
  ScreenLayer layer;
  layer.SetDraw([&] {
    r.Fit();
    if (!l.itemsSelectInPacket || layer.OnTop()) {
      r.DrawAll();
    } else {
      ClearBox(l.left, l.firstRow, l.right, l.lastRow, l.normalAttr);
      rowsLeftOut = true;
    }
  });
  for (;;) {
    if (std::exchange(rowsLeftOut, false)) r.DrawAll();
    while (!KeyPressed()) Idle();
    uint8_t ch = ReadKey();
    int position = l.bar + l.top;
    int count = r.Count();
    int visible = r.Visible();
    if (ch == 0) {
      uint8_t code = ReadKey();
      switch (code) {
        case scan::AltJ:
          RunShell();
          break;
        case scan::Home:
          if (position < 2) break;
          if (l.top != 0) {
            l.top = 0;
            l.bar = 1;
            r.Redraw();
          } else {
            r.Unmark();
            l.bar = 1;
          }
          r.Mark();
          break;
        case scan::Up:
          if (position < 2) break;
          r.Unmark();
          if (l.bar == 1) {
            --l.top;
            ScrollBoxDown(l.left, l.firstRow, l.right, l.lastRow);
            r.Draw(l.firstRow, l.top + 1);
          } else {
            --l.bar;
          }
          r.Mark();
          break;
        case scan::PgUp:
          if (position < 2) break;
          r.Unmark();
          if (l.bar == 1) {
            l.top = std::max(0, l.top - (visible - 1));
            r.Redraw();
          } else {
            l.bar = 1;
          }
          r.Mark();
          break;
        case scan::End:
          if (position >= count) break;
          r.Unmark();
          if (visible < count - l.top) {
            l.bar = visible;
            l.top = count - visible;
            r.Redraw();
          } else {
            l.bar = count - l.top;
          }
          r.Mark();
          break;
        case scan::Down:
          if (position >= count) break;
          r.Unmark();
          if (l.bar == visible) {
            ++l.top;
            ScrollBoxUp(l.left, l.firstRow, l.right, l.lastRow);
            r.Draw(l.lastRow, l.bar + l.top);
          } else {
            ++l.bar;
          }
          r.Mark();
          break;
        case scan::PgDn:
          if (position >= count) break;
          r.Unmark();
          if (l.bar == visible) {
            l.top += visible - 1;
            if (count - l.top < l.bar) l.top = count - l.bar;
            r.Redraw();
          } else {
            l.bar = std::min(visible, count - l.top);
          }
          r.Mark();
          break;
        case scan::F1:
          if (!l.helpScreen.empty())
            ShowHelpWindow(l.helpScreen, PickListHelp(l));
          else if (r.RunHandlers(0, code))
            return 0;
          break;
        default:
          if (r.RunHandlers(0, code)) return 0;
          break;
      }
      continue;
    }
    if (ch == kEsc) {
      l.bar = 0;
      l.top = 0;
      break;
    }
    if (ch == kEnter) break;
    if (r.RunHandlers(ch, 0)) return 0;
  }
  return uint32_t(std::max(0, l.bar + l.top));
}

void AddPickListKey(uint8_t character, uint8_t scanCode, PickListHandler handler, PickList& list, std::string help) {
  list.keys.push_back({character, scanCode, std::move(handler), std::move(help)});
}

void FreePickListKeys(PickList& list) { list.keys.clear(); }

}  // namespace ui
