#include "entry/editor.h"

#include <algorithm>

#include "config/colours.h"
#include "entry/editortext.h"
#include "ui/helpwindow.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {
namespace {

using config::ColourEntry;

constexpr const char* kHelpLine = "Ctrl-Y = Remove line, Ctrl-X = Save, Ctrl-A = Abort";
constexpr uint8_t kCtrlA = 1, kCtrlR = 18, kCtrlX = 24, kCtrlY = 25;
constexpr int kFirstTextRow = 2;

const ui::HelpRows kEditorHelp = {
    {"Ctrl-X", "Save the text and leave"},
    {"Ctrl-A", "Leave without saving"},
    {"Ctrl-Y", "Remove the line"},
    {"Ctrl-R", "Draw the text again"},
    {"Enter", "Split the line at the cursor"},
    {"Backspace", "Delete the character before the cursor; at a line's start, join it to the line above"},
    {"Up, Down, Left, Right", "Move the cursor"},
    {"Home, End", "To the start or the end of the line"},
    {"Shift-F10", "Program information"},
    {"F1", "These keys"},
};

class EditorScreen {
 public:
  explicit EditorScreen(EditorText& text) : text_(text) {}

  void DrawAll() {
    const ui::ScreenState& s = ui::Screen();
    ui::ClearBox(1, 1, s.columns, 1, config::GetColour(ColourEntry::TitleBar));
    ui::PutCentred(1, kHelpLine, config::GetColour(ColourEntry::TitleBar));
    DrawText();
  }

  // Keeps the cursor line on screen, scrolling by as little as it takes.
  void FollowCursor() {
    const size_t rows = TextRows();
    const size_t line = text_.CurrentLine();
    if (line < top_) top_ = line;
    if (line >= top_ + rows) top_ = line - rows + 1;
  }

  void DrawText() {
    const ui::ScreenState& s = ui::Screen();
    const auto& lines = text_.Lines();
    for (int row = kFirstTextRow; row <= s.rows; ++row) {
      const size_t index = top_ + size_t(row - kFirstTextRow);
      const std::string empty;
      const std::string& shown = index < lines.size() ? lines[index].text : empty;
      const uint8_t attr = config::GetColour(EditorLineColourEntry(shown));
      ui::ClearBox(1, row, s.columns, row, attr);
      ui::PutText(1, row, std::string_view(shown).substr(0, size_t(s.columns)), attr);
    }
  }

  void PlaceCursor() {
    const ui::ScreenState& s = ui::Screen();
    const int x = std::min(int(text_.Column()) + 1, s.columns);
    const int y = kFirstTextRow + int(text_.CurrentLine() - top_);
    ui::SetCursor(x, y);
    ui::SetCursorShape(platform::CursorShape::Underline);
  }

 private:
  static size_t TextRows() { return size_t(std::max(1, ui::Screen().rows - kFirstTextRow + 1)); }

  EditorText& text_;
  size_t top_ = 0;  // lines scrolled off above the first text row
};

// "Throw away the changes?": true only for the yes letter; No, Esc and Enter go back to the text.
bool ConfirmAbandon() {
  ui::ScreenGuard screen;
  const std::string question = "The text was changed. Throw the changes away? (y/N)";
  const int c = ui::Screen().columns / 2;
  const int half = int(question.size()) / 2 + 3;
  ui::OpenWindow(c - half, 11, c + half, 13, config::GetColour(ColourEntry::DialogFrame),
                 config::GetColour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(12, question, config::GetColour(ColourEntry::DialogText));
  ui::HideCursor();
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended()) continue;
    if (key.ch == 'y' || key.ch == 'Y') return true;
    if (key.ch == 'n' || key.ch == 'N' || key.ch == ui::kEsc || key.ch == ui::kEnter) return false;
  }
}

}  // namespace

ColourEntry EditorLineColourEntry(const std::string& text) {
  if (text.compare(0, 4, "... ") == 0) return ColourEntry::EditorTagline;
  for (size_t i = 0; i < text.size() && i < 7; ++i) {
    const char c = text[i];
    if (c == '\0' || c == '"' || c == '\'' || c == '<') break;
    if (c == '>') return ColourEntry::EditorQuote;
  }
  return ColourEntry::EditorText;
}

EditorExit RunInternalEditor(const std::string& fileName) {
  ui::ScreenGuard screen;
  // Row 1 is the help line: the clock must not draw over it.
  const bool clockAllowed = ui::Screen().clockAllowed;
  ui::Screen().clockAllowed = false;
  struct ClockBack {
    bool allowed;
    ~ClockBack() { ui::Screen().clockAllowed = allowed; }
  } clockBack{clockAllowed};

  EditorText text;
  text.Load(fileName);
  EditorScreen view(text);
  view.DrawAll();
  screen.Redraw([&view] {
    view.FollowCursor();
    view.DrawAll();
    view.PlaceCursor();
  });
  for (;;) {
    view.PlaceCursor();
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended()) {
      switch (key.scan) {
        case ui::scan::Up:
          text.CursorUp();
          break;
        case ui::scan::Down:
          text.CursorDown();
          break;
        case ui::scan::Left:
          text.CursorLeft();
          break;
        case ui::scan::Right:
          text.CursorRight();
          break;
        case ui::scan::Home:
          text.CursorHome();
          break;
        case ui::scan::End:
          text.CursorEnd();
          break;
        case ui::scan::F1:
          ui::ShowHelpWindow("Internal editor", kEditorHelp);
          continue;
        default:
          continue;
      }
    } else {
      switch (key.ch) {
        case kCtrlX:
          // A file that cannot be written leaves the old one; the caller finds that.
          text.Save(fileName);
          return EditorExit::Saved;
        case kCtrlA:
          if (!text.Changed()) return EditorExit::Aborted;
          if (ConfirmAbandon()) return EditorExit::Abandoned;
          continue;
        case kCtrlR:
          view.DrawAll();
          continue;
        case kCtrlY:
          text.RemoveLine();
          break;
        case ui::kEnter:
          text.SplitLine();
          break;
        case ui::kBackspace:
          text.Backspace();
          break;
        default:
          if (key.ch < 32) continue;
          text.InsertChar(char(key.ch));
          break;
      }
    }
    view.FollowCursor();
    view.DrawText();
  }
}

}  // namespace entry
