#include "ui/helpwindow.h"

#include <algorithm>
#include <cctype>

#include "config/colours.h"
#include "config/language.h"
#include "platform/textutil.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace ui {

using config::ColourEntry;

namespace {

// Columns left free between the window and the screen's edges, and rows above and below it.
constexpr int kSideMargin = 2, kRowMargin = 2;

bool NamesKey(const std::string& keys, const std::string& key) {
  size_t start = 0;
  while (start <= keys.size()) {
    size_t comma = keys.find(", ", start);
    if (keys.compare(start, comma == std::string::npos ? std::string::npos : comma - start, key) == 0) return true;
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return false;
}

}  // namespace

HelpRows MenuEntryHelp(const std::vector<int>& texts, bool withAlt) {
  HelpRows rows;
  for (int text : texts) {
    const std::string label = config::GetLanguageText(text);
    const size_t tilde = label.find('~');
    if (tilde == std::string::npos || tilde + 1 >= label.size()) continue;
    const std::string hot(1, char(std::toupper(static_cast<unsigned char>(label[tilde + 1]))));
    rows.push_back({withAlt ? hot + ", Alt-" + hot : hot, HotTextPlain(label)});
  }
  return rows;
}

HelpRows MenuHelp(const std::vector<int>& texts, const std::string& escape) {
  HelpRows rows = MenuEntryHelp(texts);
  rows.push_back({"Up, Down", "Move the bar"});
  rows.push_back({"Enter", "Carry out the entry under the bar"});
  rows.push_back({"Esc", escape});
  AddCommonHelp(rows);
  return rows;
}

void AddCommonHelp(HelpRows& rows) {
  rows.push_back({"Alt-J", "Command shell"});
  rows.push_back({"Shift-F10", "Program information"});
  rows.push_back({"F1", "These keys"});
}

HelpRows MergeHelpRows(const HelpRows& rows) {
  HelpRows merged;
  for (const HelpRow& row : rows) {
    auto same = std::find_if(merged.begin(), merged.end(), [&](const HelpRow& m) { return m.what == row.what; });
    if (same == merged.end())
      merged.push_back(row);
    else if (!NamesKey(same->keys, row.keys))
      same->keys += ", " + row.keys;
  }
  return merged;
}

void ShowHelpWindow(const std::string& screen, const HelpRows& rows) {
  ScreenGuard guard;
  const ScreenState& s = Screen();
  const int widest = std::max(20, s.columns - 2 * kSideMargin - 4);
  int keysWidth = 1, whatWidth = 1;
  for (const HelpRow& row : rows) {
    keysWidth = std::max(keysWidth, int(row.keys.size()));
    whatWidth = std::max(whatWidth, int(row.what.size()));
  }
  keysWidth = std::min(keysWidth, widest / 2);
  whatWidth = std::min(whatWidth, widest - keysWidth - 2);
  const std::string title = "Keys - " + screen;
  const int inner = std::min(widest, std::max(keysWidth + 2 + whatWidth, int(title.size()) + 2));

  // Keys and texts too long for their column go on in the rows below.
  struct Line {
    std::string keys, what;
  };
  std::vector<Line> lines;
  for (const HelpRow& row : rows) {
    const std::vector<std::string> keys = platform::WrapText(row.keys, size_t(keysWidth));
    const std::vector<std::string> what = platform::WrapText(row.what, size_t(whatWidth));
    for (size_t i = 0; i < std::max(keys.size(), what.size()); ++i)
      lines.push_back({i < keys.size() ? keys[i] : std::string(), i < what.size() ? what[i] : std::string()});
  }

  const int count = int(lines.size());
  const int visible = std::max(1, std::min(count, s.rows - 2 * kRowMargin - 2));
  const bool scrolls = count > visible;
  const int x1 = (s.columns - (inner + 4)) / 2 + 1, x2 = x1 + inner + 3;
  const int y1 = (s.rows - (visible + 2)) / 2 + 1, y2 = y1 + visible + 1;
  const uint8_t frame = config::GetColour(ColourEntry::DialogFrame),
                keysAttr = config::GetColour(ColourEntry::DialogHotText),
                whatAttr = config::GetColour(ColourEntry::DialogText);
  OpenWindow(x1, y1, x2, y2, frame, config::GetColour(ColourEntry::DialogTitle), title.c_str());
  const std::string footer = scrolls ? " PgUp, PgDn = more   Esc = back " : " Esc = back ";
  if (int(footer.size()) <= inner)
    PutText(x1 + (inner + 4 - int(footer.size())) / 2, y2, footer, config::GetColour(ColourEntry::DialogTitle));

  int top = 0;
  for (;;) {
    ClearBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, frame);
    for (int i = 0; i < visible && top + i < count; ++i) {
      const Line& line = lines[size_t(top + i)];
      PutText(x1 + 2, y1 + 1 + i, line.keys, keysAttr);
      PutText(x1 + 4 + keysWidth, y1 + 1 + i, line.what, whatAttr);
    }
    const Key key = ReadFullKey();
    if (!scrolls || !key.Extended()) return;
    const int last = count - visible;
    switch (key.scan) {
      case scan::Up: top = std::max(0, top - 1); break;
      case scan::Down: top = std::min(last, top + 1); break;
      case scan::PgUp: top = std::max(0, top - visible); break;
      case scan::PgDn: top = std::min(last, top + visible); break;
      case scan::Home: top = 0; break;
      case scan::End: top = last; break;
      default: return;
    }
  }
}

}  // namespace ui
