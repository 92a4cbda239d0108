#include "packets/omenmenu.h"

#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "packets/offlineconfig.h"
#include "packets/textmenu.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;
using config::GetColour;
using formats::omen::ListKind;

namespace {

enum OmenEntry { kSkip, kWordSkip, kTrash, kAreaSelection };

// The editor's window and the entries of the list it shows.
class ListEditor {
 public:
  explicit ListEditor(ListKind kind)
      : shape_(formats::omen::ShapeOf(kind)), entries_(formats::omen::LoadList(kind)) {
    entries_.resize(shape_.count);
  }

  void Draw() {
    const ui::ScreenState& s = ui::Screen();
    ui::OpenWindow(s.columns / 2 - 37, 3, s.columns / 2 + 38, s.rows - 3, GetColour(ColourEntry::WindowFrame),
                   GetColour(ColourEntry::WindowTitle), config::GetLanguageText(shape_.title));
    for (int i = 0; i < Visible(); ++i) DrawEntry(top_ + i);
  }

  // Edits until Esc; the list as it then stands.
  const std::vector<std::string>& Run() {
    const int last = int(shape_.count) - 1;
    for (;;) {
      std::string& entry = entries_[size_t(current_)];
      const ui::EditLineResult result =
          ui::EditLine(Column(), Row(current_), int(shape_.length), int(shape_.length), entry,
                       ui::kEditNoMarkers | ui::kEditNavigation, GetColour(ColourEntry::WindowValue),
                       GetColour(ColourEntry::WindowText), GetColour(ColourEntry::WindowText));
      DrawEntry(current_);
      switch (result) {
        case ui::kEditEnter:
        case ui::kEditDown:
          if (current_ < last) MoveTo(current_ + 1);
          break;
        case ui::kEditUp:
          if (current_ > 0) MoveTo(current_ - 1);
          break;
        case ui::kEditEsc: return entries_;
        default: break;  // F10 and F5 stay
      }
    }
  }

 private:
  int Visible() const { return ui::Screen().rows - 7; }
  int Column() const { return ui::Screen().columns / 2 - 35; }
  int Row(int i) const { return 4 + i - top_; }
  int RightColumn() const { return Column() + int(shape_.length) - 1; }

  void DrawEntry(int i) {
    if (i < top_ || i >= top_ + Visible() || i >= int(entries_.size())) return;
    ui::ClearBox(Column(), Row(i), RightColumn(), Row(i), GetColour(ColourEntry::WindowText));
    ui::PutText(Column(), Row(i), entries_[size_t(i)], GetColour(ColourEntry::WindowText));
  }

  void MoveTo(int i) {
    const int bottom = 4 + Visible() - 1;
    if (i >= top_ + Visible()) {
      ui::ScrollBoxUp(Column(), 4, RightColumn(), bottom);
      ++top_;
      DrawEntry(i);
    } else if (i < top_) {
      ui::ScrollBoxDown(Column(), 4, RightColumn(), bottom);
      --top_;
      DrawEntry(i);
    }
    current_ = i;
  }

  const formats::omen::ListShape& shape_;
  std::vector<std::string> entries_;
  int top_ = 0, current_ = 0;
};

}  // namespace

void EditBoardList(ListKind kind) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return;
  std::vector<std::string> entries;
  {
    ui::ScreenGuard guard;
    ListEditor editor(kind);
    guard.Draw([&] { editor.Draw(); });
    entries = editor.Run();
  }
  const int written = formats::omen::SaveList(kind, entries);
  if (written < 0) ui::ErrorBox("Could not write file " + formats::omen::DatPath());
  if (written > 0) packet->replies.configChanged = 1;
}

void EditSkipList() { EditBoardList(ListKind::kSkip); }
void EditWordSkipList() { EditBoardList(ListKind::kWordSkip); }
void EditTrashList() { EditBoardList(ListKind::kTrash); }

void RunOmenMenu() {
  RunWindowMenu(236, 239, [](int entry) {
    switch (entry) {
      case kSkip: EditSkipList(); break;
      case kWordSkip: EditWordSkipList(); break;
      case kTrash: EditTrashList(); break;
      case kAreaSelection: EditAreaChanges(); break;
      default: break;
    }
    return true;
  });
}

}  // namespace packets
