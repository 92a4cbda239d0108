// The "Select tagline" list: every line of the tagline file, with keys for random choices, searching,
// another file and typing a tagline.
#include <algorithm>
#include <cstring>

#include "config/colours.h"
#include "config/language.h"
#include "entry/taglinechoice.h"
#include "entry/taglines.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace entry {
namespace {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

constexpr int kFirstListRow = 6;
constexpr int kTextColumn = 5;
constexpr size_t kShownFileName = 65;
constexpr int kSearchLength = 47;
constexpr int kFileNameLength = 67;

namespace altkey {
inline constexpr uint8_t A = ui::scan::AltA, F = ui::scan::AltF, M = ui::scan::AltM, R = ui::scan::AltR,
                         S = ui::scan::AltS, V = ui::scan::AltV;
}

uint8_t KindColour(TaglineKind kind) {
  switch (kind) {
    case TaglineKind::Comment:
      return GetColour(ColourEntry::TaglineComment);
    case TaglineKind::External:
      return GetColour(ColourEntry::TaglineExternal);
    case TaglineKind::AltList:
      return GetColour(ColourEntry::TaglineAltList);
    case TaglineKind::Tagline:
      break;
  }
  return GetColour(ColourEntry::TaglineText);
}

// A one-field window over the list; nothing after Esc.
std::optional<std::string> AskText(const char* title, int length, std::string text, uint16_t flags) {
  ui::ScreenGuard screen;
  const int centre = ui::Screen().columns / 2;
  const int half = length / 2 + 2;
  ui::OpenWindow(centre - half - 1, 11, centre + half + 1, 13, GetColour(ColourEntry::DialogFrame),
                 GetColour(ColourEntry::DialogTitle), title);
  const ui::EditLineResult result =
      ui::EditLine(centre - half + 1, 12, length, length, text, flags, GetColour(ColourEntry::InputField),
                   GetColour(ColourEntry::InputField), GetColour(ColourEntry::DialogHotText));
  if (result == ui::kEditEsc) return std::nullopt;
  return text;
}

class TaglineList {
 public:
  explicit TaglineList(TaglineSession& session) : session_(session) {}

  std::optional<TaglineChoice> Run() {
    ui::ScreenGuard screen;
    screen.Draw([this] { DrawWindow(); });
    ui::PickList list;
    list.left = 3;
    list.firstRow = kFirstListRow;
    list.layout = [](ui::PickList& l) {
      l.right = ui::Screen().columns - 2;
      l.lastRow = std::max(kFirstListRow, ui::Screen().rows - 5);
    };
    list.count = &count_;
    list.barAttr = GetColour(ColourEntry::TaglineBar);
    list.normalAttr = GetColour(ColourEntry::TaglineFrame);
    list.drawItem = [this](int row, int item) { DrawTaglineLine(row, item); };
    ui::AddPickListKey(0, altkey::R, [this](ui::PickList& l) { return RandomChoice(l); }, list);
    ui::AddPickListKey(0, altkey::V, [this](ui::PickList& l) { return RandomHighlight(l); }, list);
    ui::AddPickListKey(0, altkey::S, [this](ui::PickList& l) { return Search(l, false); }, list);
    ui::AddPickListKey(0, altkey::A, [this](ui::PickList& l) { return Search(l, true); }, list);
    ui::AddPickListKey(0, altkey::F, [this](ui::PickList& l) { return ChangeFile(l); }, list);
    ui::AddPickListKey(0, altkey::M, [this](ui::PickList&) { return TypeTagline(); }, list);

    for (;;) {
      count_ = session_.file.LineCount();
      action_ = Action::None;
      const uint32_t item = ui::RunPickList(list);
      if (action_ == Action::Chosen) return chosen_;
      if (action_ == Action::Restart) {
        // A new file without lines emptied the list; it stays up until Esc.
        list.bar = 1;
        list.top = 0;
        continue;
      }
      if (item == 0) return std::nullopt;
      if (item > count_) continue;
      const uint32_t index = item - 1;
      switch (session_.file.Kind(index)) {
        case TaglineKind::Comment:
          continue;
        case TaglineKind::External: {
          std::optional<std::string> answer = RunTaglineManager();
          if (!answer) return std::nullopt;
          return TaglineChoice{*answer, false, false};
        }
        case TaglineKind::AltList: {
          TaglineFile next;
          if (!next.Open(TaglineFile::AltListName(session_.file.ReadTaglineLine(index)))) {
            ui::InfoNotice(GetLanguageText(260), 2);
            continue;
          }
          session_.file = std::move(next);
          list.bar = 1;
          list.top = 0;
          DrawHeader();
          continue;
        }
        case TaglineKind::Tagline:
          return TaglineChoice{session_.file.ReadTaglineLine(index), true, false};
      }
    }
  }

 private:
  enum class Action { None, Chosen, Restart };

  void DrawWindow() {
    const ui::ScreenState& s = ui::Screen();
    const uint8_t frame = GetColour(ColourEntry::TaglineFrame);
    ui::OpenWindow(2, 2, s.columns - 1, s.rows - 1, frame, GetColour(ColourEntry::TaglineTitle), "Select tagline");
    DrawHeader();
    ui::DrawSeparator(2, s.columns - 1, kFirstListRow - 1, frame);
    ui::DrawSeparator(2, s.columns - 1, s.rows - 4, frame);
    // The key help: three keys with what they do on each of the two rows above the bottom frame, spread
    // evenly, but never closer than two blanks after the widest help of the column before.
    const int step = std::max(1, (s.columns - 8) / 3);
    auto width = [](int k) {
      return int(std::strlen(GetLanguageText(247 + 2 * k)) + 1 + std::strlen(GetLanguageText(248 + 2 * k)));
    };
    int x = kTextColumn;
    for (int column = 0; column < 3; ++column) {
      if (column > 0) x = std::max(kTextColumn + column * step, x + std::max(width(column - 1), width(column + 2)) + 2);
      for (int k = column; k < 6; k += 3) {
        const int y = s.rows - 3 + k / 3;
        const std::string key = GetLanguageText(247 + 2 * k);
        ui::PutText(x, y, key, GetColour(ColourEntry::TaglineValue));
        ui::PutText(x + int(key.size()) + 1, y, GetLanguageText(248 + 2 * k), GetColour(ColourEntry::TaglineLabel));
      }
    }
  }

  void DrawHeader() {
    const ui::ScreenState& s = ui::Screen();
    ui::ClearBox(3, 3, s.columns - 2, 3, GetColour(ColourEntry::TaglineFrame));
    const std::string label = GetLanguageText(246);
    ui::PutText(4, 3, label, GetColour(ColourEntry::TaglineLabel));
    ui::PutText(4 + int(label.size()), 3, session_.file.Name().substr(0, kShownFileName),
                GetColour(ColourEntry::TaglineValue));
  }

  void DrawTaglineLine(int row, int item) {
    const int right = ui::Screen().columns - 2;
    if (item < 1 || uint32_t(item) > count_) {
      ui::ClearBox(3, row, right, row, GetColour(ColourEntry::TaglineFrame));
      return;
    }
    const uint32_t index = uint32_t(item - 1);
    const uint8_t attr = KindColour(session_.file.Kind(index));
    ui::ClearBox(3, row, right, row, attr);
    const std::string shown = session_.file.ShownText(index);
    ui::PutText(kTextColumn, row, std::string_view(shown).substr(0, size_t(std::max(0, right - kTextColumn + 1))),
                attr);
  }

  // Brings the line (0-based) under the bar, scrolling when it is not on screen.
  void MoveToTaglineLine(ui::PickList& l, uint32_t index) {
    const int item = int(index) + 1;
    const int visible = l.lastRow - l.firstRow + 1;
    if (item > l.top && item <= l.top + visible) {
      l.bar = item - l.top;
      return;
    }
    l.top = std::min(item - 1, std::max(0, int(count_) - visible));
    l.bar = item - l.top;
  }

  uint32_t Highlighted(const ui::PickList& l) const { return uint32_t(std::max(0, l.bar + l.top - 1)); }

  int Finish(TaglineChoice choice) {
    chosen_ = std::move(choice);
    action_ = Action::Chosen;
    count_ = 0;  // ends the list
    return 1;
  }

  // A random pick may have switched the file; the list follows it.
  bool FollowFile(const std::string& before, ui::PickList& l) {
    if (session_.file.Name() == before && count_ == session_.file.LineCount()) return false;
    count_ = session_.file.LineCount();
    if (count_ == 0) action_ = Action::Restart;
    DrawHeader();
    l.bar = 1;
    l.top = 0;
    return true;
  }

  int RandomChoice(ui::PickList& l) {
    const std::string before = session_.file.Name();
    const std::optional<uint32_t> index = PickRandomTagline(session_);
    if (index) return Finish(TaglineChoice{session_.file.ReadTaglineLine(*index), true, false});
    return FollowFile(before, l) ? 1 : 0;
  }

  int RandomHighlight(ui::PickList& l) {
    const std::string before = session_.file.Name();
    const std::optional<uint32_t> index = PickRandomTagline(session_);
    const bool switched = FollowFile(before, l);
    if (!index) return switched ? 1 : 0;
    MoveToTaglineLine(l, *index);
    return 1;
  }

  int Search(ui::PickList& l, bool again) {
    uint32_t from = Highlighted(l);
    if (again && !search_.empty()) {
      ++from;
    } else {
      std::optional<std::string> text = AskText("Search tagline", kSearchLength, "", ui::kEditUpperCase);
      if (!text || text->empty()) return 0;
      search_ = *text;
    }
    for (uint32_t i = from; i < count_; ++i) {
      if (platform::UpperAscii(session_.file.ReadTaglineLine(i)).find(search_) == std::string::npos) continue;
      MoveToTaglineLine(l, i);
      return 1;
    }
    ui::InfoNotice("Tagline not found.", 2);
    return 0;
  }

  int ChangeFile(ui::PickList& l) {
    std::optional<std::string> name = AskText(GetLanguageText(259), kFileNameLength, "", 0);
    if (!name || name->empty()) return 0;
    TaglineFile next;
    if (!platform::FileExists(*name) || !next.Open(*name)) {
      ui::InfoNotice(GetLanguageText(260), 2);
      return 0;
    }
    session_.file = std::move(next);
    count_ = session_.file.LineCount();
    l.bar = 1;
    l.top = 0;
    DrawHeader();
    if (count_ == 0) action_ = Action::Restart;
    return 1;
  }

  int TypeTagline() {
    TaglineChoice typed;
    typed.addToFile = EnterTagline(typed.text);
    if (typed.text.empty()) return 0;
    return Finish(std::move(typed));
  }

  TaglineSession& session_;
  uint32_t count_ = 0;
  Action action_ = Action::None;
  std::optional<TaglineChoice> chosen_;
  std::string search_;
};

}  // namespace

std::optional<TaglineChoice> RunTaglineList(TaglineSession& session) { return TaglineList(session).Run(); }

}  // namespace entry
