// The address book's two screens: the window listing the entries and the mailing lists, and the editor
// of one entry.
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "entry/addressbook.h"
#include "entry/deletequestion.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

std::string AddressText(const AddressEntry& e) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%u/%u.%u", e.zone, e.net, e.node, e.point);
  return text;
}

// One of the two halves of the book window.
struct Pane {
  int top = 0, bottom = 0;  // rows of the list inside the window
  int bar = 0, first = 0;   // item under the bar and the first shown (0-based)
  int Rows() const { return bottom - top + 1; }
  void Fit(int count) {
    bar = std::clamp(bar, 0, std::max(count - 1, 0));
    if (bar < first) first = bar;
    if (bar >= first + Rows()) first = bar - Rows() + 1;
    first = std::max(first, 0);
  }
};

class BookWindow {
 public:
  BookWindow(AddressBook& book, bool choosing) : book_(book), choosing_(choosing) {}

  // Runs until Esc or a choice; the chosen pane and item in *result.
  bool Run(PickedAddress* result) {
    ui::ScreenGuard guard;
    guard.Redraw([this] { Draw(); });
    ui::HideCursor();
    for (;;) {
      Draw();
      const ui::Key key = ui::ReadFullKey();
      Pane& p = Current();
      const int count = Count(lower_);
      if (key.IsScan(ui::scan::Up))
        --p.bar;
      else if (key.IsScan(ui::scan::Down))
        ++p.bar;
      else if (key.IsScan(ui::scan::PgUp))
        p.bar -= p.Rows();
      else if (key.IsScan(ui::scan::PgDn))
        p.bar += p.Rows();
      else if (key.IsScan(ui::scan::Home))
        p.bar = 0;
      else if (key.IsScan(ui::scan::End))
        p.bar = count - 1;
      else if (key.Is(ui::kTab))
        lower_ = !lower_;
      else if (key.Is(ui::kEsc))
        return false;
      else if (key.IsScan(ui::scan::Delete) && count > 0 && entry::AskDeleteOrKeep(277, true))
        Delete();
      else if (key.IsScan(ui::scan::Insert))
        EditAddressEntry(EntryEditMode::Empty, false, &book_);
      else if (key.IsScan(ui::scan::AltE) && !lower_ && count > 0)
        EditAddressEntry(EntryEditMode::Edit, false, &book_, size_t(p.bar));
      else if (key.Is(ui::kEnter) && count > 0) {
        if (choosing_ && result) {
          if (lower_)
            result->list = book_.lists[size_t(p.bar)];
          else
            result->entry = book_.entries[size_t(p.bar)];
          return true;
        }
        if (!lower_) EditAddressEntry(EntryEditMode::Edit, false, &book_, size_t(p.bar));
      }
      Current().Fit(Count(lower_));
    }
  }

 private:
  Pane& Current() { return lower_ ? lists_ : entries_; }
  int Count(bool lower) const { return int(lower ? book_.lists.size() : book_.entries.size()); }

  void Delete() {
    Pane& p = Current();
    if (lower_)
      book_.lists.erase(book_.lists.begin() + p.bar);
    else
      book_.RemoveEntry(size_t(p.bar));
  }

  void Draw() {
    const int columns = ui::Screen().columns, rows = ui::Screen().rows;
    const int middle = rows / 2 + 1;
    const uint8_t frame = GetColour(ColourEntry::WindowFrame), title = GetColour(ColourEntry::WindowTitle);
    ui::OpenWindow(2, 2, columns - 1, middle - 1, frame, title, "Address book");
    ui::OpenWindow(2, middle, columns - 1, rows - 1, frame, title, "Address book");
    entries_.top = 3;
    entries_.bottom = middle - 2;
    lists_.top = middle + 1;
    lists_.bottom = rows - 2;
    entries_.Fit(Count(false));
    lists_.Fit(Count(true));
    DrawPane(entries_, false);
    DrawPane(lists_, true);
  }

  void DrawPane(const Pane& p, bool lower) {
    const int right = ui::Screen().columns - 2;
    for (int row = 0; row < p.Rows(); ++row) {
      const int item = p.first + row;
      const bool barHere = lower == lower_ && item == p.bar && item < Count(lower);
      const uint8_t attr = GetColour(barHere ? ColourEntry::DialogBar : ColourEntry::WindowText);
      const int y = p.top + row;
      ui::ClearBox(3, y, right, y, attr);
      if (item >= Count(lower)) continue;
      // Quick key, then the name (or a list's subject) 17 columns further, then the comment 25 further.
      const std::string key = lower ? book_.lists[size_t(item)].quickKey : book_.entries[size_t(item)].quickKey;
      const std::string second = lower ? book_.lists[size_t(item)].subject : book_.entries[size_t(item)].to;
      const std::string comment = lower ? book_.lists[size_t(item)].comment : book_.entries[size_t(item)].comment;
      const int width = right - 4 + 1;
      ui::PutText(4, y, key.substr(0, 16), attr);
      ui::PutText(21, y, second.substr(0, 24), attr);
      if (width > 42) ui::PutText(46, y, comment.substr(0, size_t(right - 46 + 1)), attr);
    }
  }

  AddressBook& book_;
  bool choosing_;
  bool lower_ = false;
  Pane entries_, lists_;
};

// The starting values of a new entry.
AddressEntry StartingEntry(EntryEditMode mode, bool internet) {
  AddressEntry e;
  const bool internetPacket = model::CurrentFormat().internetAreas;
  if (mode == EntryEditMode::FromMessage) {
    const model::MessageHeader& h = model::CurrentHeader();
    const std::string sender = platform::FieldText(h.from);
    if (internetPacket) {
      SplitInternetSender(sender, e.to, e.inet);
    } else if (internet) {
      e.inet = sender;
    } else {
      e.to = sender;
    }
    e.zone = h.origZone;
    e.net = h.origNet;
    e.node = h.origNode;
    if (const model::MailPacket* packet = model::CurrentPacket().get()) e.point = uint16_t(packet->message.originPoint);
  } else if (mode == EntryEditMode::FromReply) {
    const model::ReplyHeader& r = model::CurrentReplyHeader();
    const bool inetReply = r.replyStatus & model::kReplyInternet;
    if (internetPacket ? inetReply : internet)
      e.inet = r.to;
    else if (!internetPacket)
      e.to = r.to;
    e.zone = r.destZone;
    e.net = r.destNet;
    e.node = r.destNode;
    e.point = r.destPoint;
  }
  if (mode == EntryEditMode::FromMessage || mode == EntryEditMode::FromReply)
    e.quickKey = QuickKeyFromName(!e.to.empty() ? e.to : e.inet);
  e.to.resize(std::min(e.to.size(), kBookNameLength));
  e.inet.resize(std::min(e.inet.size(), kBookInetLength));
  return e;
}

// The subject and first line that Alt-S and Alt-L copy in.
std::string SourceSubject(EntryEditMode mode) {
  if (mode == EntryEditMode::FromMessage) return platform::FieldText(model::CurrentHeader().subject);
  if (mode == EntryEditMode::FromReply) return model::CurrentReplyHeader().subject;
  return {};
}
std::string SourceFirstLine(EntryEditMode mode) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return {};
  char buffer[256];
  const char* line = nullptr;
  if (mode == EntryEditMode::FromMessage && packet->message.lineCount > 0) line = packet->GetTextLine(buffer, 1);
  if (mode == EntryEditMode::FromReply) line = packet->GetFileLine(buffer, 1);
  return line ? std::string(line) : std::string();
}

}  // namespace

bool PickAddress(PickedAddress* result) {
  AddressBook book = LoadAddressBook();
  if (book.unreadable) {
    ui::ErrorBox("The address book " + AddressBookPath() + " could not be read");
    return false;
  }
  const std::string before = FormatAddressBook(book);
  BookWindow window(book, result != nullptr);
  const bool chosen = window.Run(result);
  // The entry editor writes what it saves; the list writes the deletions.
  if (FormatAddressBook(book) != before) SaveAddressBook(book);
  return chosen;
}

bool EditAddressEntry(EntryEditMode mode, bool internet, AddressBook* book, size_t index) {
  AddressBook loaded;
  if (!book) {
    loaded = LoadAddressBook();
    book = &loaded;
  }
  if (mode == EntryEditMode::Edit && index >= book->entries.size()) return false;
  AddressEntry e = mode == EntryEditMode::Edit ? book->entries[index] : StartingEntry(mode, internet);
  const std::string oldKey = e.quickKey;
  std::string address = AddressText(e);

  struct Field {
    int row;
    std::string* text;
    int length, width;
  };
  Field fields[] = {
      {10, &e.quickKey, int(kBookKeyLength), 35},
      {11, &e.comment, int(kBookCommentLength), 66},
      {12, &e.to, int(kBookNameLength), 35},
      {13, &address, 23, 23},
      {14, &e.inet, int(kBookInetLength), 66},
      {15, &e.subject, int(kBookSubjectLength), 66},
      {18, &e.firstLine, int(kBookFirstLineLength), 76},
  };
  constexpr int kFields = 7;
  const int c = ui::Screen().columns / 2;
  const int left = c - 39;
  auto draw = [&] {
    ui::OpenWindow(c - 39, 8, c + 40, 21, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                   "Edit address book entry");
    const uint8_t label = GetColour(ColourEntry::WindowText);
    for (int t = 282; t <= 287; ++t) ui::PutText(left + 2, 10 + t - 282, GetLanguageText(t), label);
    ui::PutText(left + 2, 17, GetLanguageText(288), label);
    const std::string bottom = std::string(" ") + GetLanguageText(289) + " ";
    ui::PutText(ui::CentredColumn(bottom.size()), 21, bottom, GetColour(ColourEntry::WindowTitle));
    for (const Field& f : fields) {
      const int x = f.row == 18 ? left + 2 : left + 13;
      ui::PutText(x, f.row, f.text->substr(0, size_t(f.width)), GetColour(ColourEntry::WindowValue));
    }
  };
  ui::ScreenGuard guard;
  guard.Draw(draw);
  ui::FormHotkeysState saved = ui::FormHotkeys();
  ui::FormHotkeys() = ui::FormHotkeysState{};
  ui::FormHotkeys().letters = {'S', 'L'};
  int field = 0;
  bool save = false;
  for (;;) {
    Field& f = fields[field];
    const int x = f.row == 18 ? left + 2 : left + 13;
    const ui::EditLineResult result = ui::EditLine(
        x, f.row, f.length, f.width, *f.text, ui::kEditFormMode | ui::kEditNavigation,
        GetColour(ColourEntry::InputField), GetColour(ColourEntry::InputField), GetColour(ColourEntry::WindowValue));
    const uint32_t letter = ui::FormHotkeys().pendingLetter;
    ui::FormHotkeys().fieldCursor = 0;
    if (letter != 0 && !(mode == EntryEditMode::FromMessage || mode == EntryEditMode::FromReply)) continue;
    const bool fromSomething = mode == EntryEditMode::FromMessage || mode == EntryEditMode::FromReply;
    if (letter == 'S' && fromSomething) {
      e.subject = SourceSubject(mode).substr(0, kBookSubjectLength);
      draw();
      continue;
    }
    if (letter == 'L' && fromSomething) {
      e.firstLine = SourceFirstLine(mode).substr(0, kBookFirstLineLength);
      draw();
      continue;
    }
    if (f.text == &address) {
      platform::ParseAddress(address, e.zone, e.net, e.node, e.point);
      address = AddressText(e);
      draw();
    }
    if (result == ui::kEditEsc) break;
    if (result == ui::kEditF10) {
      save = true;
      break;
    }
    if (result == ui::kEditF5) continue;
    field = result == ui::kEditUp ? (field + kFields - 1) % kFields : (field + 1) % kFields;
  }
  ui::FormHotkeys() = saved;
  if (!save) return false;
  platform::ParseAddress(address, e.zone, e.net, e.node, e.point);
  if (mode == EntryEditMode::Edit) {
    book->RenameMember(oldKey, e.quickKey);
    book->entries[index] = e;
  } else {
    book->entries.push_back(e);
  }
  return SaveAddressBook(*book);
}

}  // namespace entry
