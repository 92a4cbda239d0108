#include "ui/keyboardconfig.h"

#include <algorithm>

#include "config/colours.h"
#include "platform/files.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/keynames.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {

using config::ColourEntry;

namespace {

// The screen's own attributes (not colour entries).
constexpr uint8_t kFrameAttr = 25, kTitleAttr = 31, kKeyAttr = 31, kRowAttr = 27, kBarAttr = 112;
constexpr uint8_t kChooserAttr = 59, kChooserTextAttr = 48;
constexpr int kLeft = 2, kKeyFieldEnd = 19, kCommandColumn = 20, kRight = 79;

void ShowCannotCreate() {
  int c = Screen().columns / 2;
  OpenWindow(c - 18, 10, c + 18, 14, config::GetColour(ColourEntry::ErrorFrame),
             config::GetColour(ColourEntry::ErrorTitle), nullptr);
  PutCentred(12, "Can't create 'readmsg.kbd' file!", config::GetColour(ColourEntry::ErrorHotText));
  WaitKey(5);
}

// The list of commands in a window, starting with the record's command on the first row.
uint8_t ChooseCommand(uint8_t current) {
  ScreenGuard guard;
  const int c = Screen().columns / 2, rows = Screen().rows;
  const int visible = std::max(1, rows - 11);
  OpenWindow(c - 30, 5, c + 30, rows - 5, kChooserAttr, kChooserAttr, nullptr);
  int first = current >= 1 && current <= kReaderCommandCount ? current : 1;  // command on row 6
  int bar = 1;
  auto command = [&] { return first + bar - 1; };
  auto drawRow = [&](int i) {
    int row = 5 + i;
    ClearBox(c - 29, row, c + 29, row, kChooserAttr);
    if (first + i - 1 <= kReaderCommandCount) PutCentred(row, CommandName(first + i - 1), kChooserTextAttr);
  };
  auto mark = [&] { SetBoxAttr(c - 29, 5 + bar, c + 29, 5 + bar, kBarAttr); };
  for (int i = 1; i <= visible; ++i) drawRow(i);
  mark();
  for (;;) {
    while (!KeyPressed()) Idle();
    Key key = ReadFullKey();
    if (key.Is(kEnter)) return uint8_t(command());
    if (key.Is(kEsc)) return current;
    if (key.IsScan(scan::Up) && command() > 1) {
      drawRow(bar);
      if (bar == 1) {
        --first;
        ScrollBoxDown(c - 29, 6, c + 29, 5 + visible);
        drawRow(1);
      } else {
        --bar;
      }
      mark();
    } else if (key.IsScan(scan::Down) && command() < kReaderCommandCount) {
      drawRow(bar);
      if (bar == visible) {
        ++first;
        ScrollBoxUp(c - 29, 6, c + 29, 5 + visible);
        drawRow(visible);
      } else {
        ++bar;
      }
      mark();
    }
  }
}

class KeyboardEditor {
 public:
  KeyboardEditor(KeyTable table) : table_(std::move(table)) {}

  void Run() {
    DrawScreen();
    ScreenLayer layer([this] { Resized(); });
    for (;;) {
      while (!KeyPressed()) Idle();
      Key key = ReadFullKey();
      if (key.Is(kEsc)) return;
      if (key.Extended())
        Extended(key.scan);
      else if (key.Is(kEnter))
        Enter();
    }
  }

  const KeyTable& table() const { return table_; }

 private:
  int Count() const { return int(table_.size()); }
  int Visible() const { return rows_ - 2; }
  int Position() const { return bar_ + top_; }
  int BarRow() const { return bar_ + 1; }

  // Row of record index (0-based); rows past the table are blank.
  void DrawRow(int row, int index) {
    if (index >= Count()) {
      ClearBox(kLeft, row, kRight, row, kFrameAttr);
      return;
    }
    const KeyBinding& b = table_[size_t(index)];
    ClearBox(kLeft, row, kRight, row, kRowAttr);
    PutText(kLeft, row, KeyDisplayName(b.character, b.scanCode), kKeyAttr);
    PutText(kCommandColumn, row, CommandName(b.command), kRowAttr);
  }
  void Unmark() { DrawRow(BarRow(), Position() - 1); }
  void Mark() {
    DrawRow(BarRow(), Position() - 1);
    if (onCommand_)
      SetBoxAttr(kCommandColumn, BarRow(), kRight, BarRow(), kBarAttr);
    else
      SetBoxAttr(kLeft, BarRow(), kKeyFieldEnd, BarRow(), kBarAttr);
  }
  void DrawList() {
    for (int i = 0; i < Visible(); ++i) DrawRow(i + 2, top_ + i);
  }
  void DrawScreen() {
    rows_ = Screen().rows;
    OpenWindow(1, 1, 80, rows_, kFrameAttr, kTitleAttr, "Keyboard configuration");
    DrawClock();
    DrawList();
    Mark();
  }
  // A new terminal size: keep the record under the bar on screen.
  void Resized() {
    int position = Position();
    rows_ = Screen().rows;
    if (bar_ > Visible()) {
      bar_ = Visible();
      top_ = position - bar_;
    }
    DrawScreen();
  }

  void Extended(uint8_t code) {
    const int count = Count(), position = Position(), visible = Visible();
    switch (code) {
      case scan::Up:
        if (position <= 1) break;
        Unmark();
        if (bar_ == 1) {
          --top_;
          ScrollBoxDown(kLeft, 2, kRight, rows_ - 1);
        } else {
          --bar_;
        }
        Mark();
        break;
      case scan::Down:
        if (position >= count) break;
        Unmark();
        if (bar_ == visible) {
          ++top_;
          ScrollBoxUp(kLeft, 2, kRight, rows_ - 1);
        } else {
          ++bar_;
        }
        Mark();
        break;
      case scan::PgUp:
        if (position <= 1) break;
        Unmark();
        if (bar_ == 1) {
          top_ = std::max(0, top_ - (rows_ - 3));
          DrawList();
        } else {
          bar_ = 1;
        }
        Mark();
        break;
      case scan::PgDn:
        if (position >= count) break;
        Unmark();
        if (bar_ == visible) {
          top_ += rows_ - 3;
          DrawList();
          if (Position() > count) bar_ = count - top_;
        } else {
          bar_ = std::min(visible, count - top_);
        }
        Mark();
        break;
      case scan::Home:
        if (position <= 1) break;
        Unmark();
        bar_ = 1;
        if (top_ != 0) {
          top_ = 0;
          DrawList();
        }
        Mark();
        break;
      case scan::End: {
        if (position >= count) break;
        Unmark();
        int top = count > visible ? count - visible : 0;
        bar_ = count - top;
        if (top != top_) {
          top_ = top;
          DrawList();
        }
        Mark();
        break;
      }
      case scan::Left:
      case scan::Right:
        Unmark();
        onCommand_ = code == scan::Right;
        Mark();
        break;
      case scan::Insert:
        // The new record has a key nobody can press; the user gives it one with Enter.
        if (table_.size() >= kMaxKeyBindings)
          Beep();
        else
          table_.push_back({0, 0, uint8_t(ReaderCommand::LineUp)});
        break;
      case scan::Delete:
        if (table_.empty()) break;
        table_.erase(table_.begin() + (position - 1));
        bar_ = 1;
        top_ = 0;
        DrawScreen();
        break;
      case scan::AltJ:
        RunShell();
        break;
      default:
        break;
    }
  }

  void Enter() {
    if (Position() > Count()) return;
    KeyBinding& b = table_[size_t(Position() - 1)];
    if (onCommand_) {
      b.command = ChooseCommand(b.command);
    } else {
      ClearBox(kLeft, BarRow(), kKeyFieldEnd, BarRow(), kBarAttr);
      Key key = ReadFullKey();
      b.character = key.ch;
      b.scanCode = key.Extended() ? key.scan : 0;
    }
    Mark();
  }

  KeyTable table_;
  int bar_ = 1, top_ = 0;
  int rows_ = 25;
  bool onCommand_ = false;
};

}  // namespace

void KeyboardConfiguration() {
  ScreenGuard guard;
  platform::File file;
  if (!file.Open(kKeyFileName, "r+b") && !file.Open(kKeyFileName, "w+b")) {
    ShowCannotCreate();
    return;
  }
  KeyTable table;
  KeyBinding record;
  while (table.size() < kMaxKeyBindings && file.ReadExact(&record, sizeof record)) table.push_back(record);

  KeyboardEditor editor(std::move(table));
  editor.Run();

  // Write errors are not reported: there is nothing the user could do about them here.
  const KeyTable& result = editor.table();
  file.Truncate(0);
  file.Seek(0);
  if (!result.empty()) file.Write(result.data(), result.size() * sizeof(KeyBinding));
  file.Close();
}

}  // namespace ui
