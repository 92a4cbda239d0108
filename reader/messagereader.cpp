// The reader's loop: entering a view, showing one message at a time, the keys through readmsg.kbd, the
// title scan, and leaving.
#include "reader/messagereader.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/textoptions.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "reader/commands.h"
#include "reader/header.h"
#include "reader/indexfile.h"
#include "reader/readerloop.h"
#include "reader/readerstate.h"
#include "reader/sorting.h"
#include "reader/textview.h"
#include "reader/titlescan.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

model::MailPacket* Packet() { return model::CurrentPacket().get(); }
const std::string& BaseName() { return model::PacketState().packetBaseName; }

std::string Inbound(std::string text) {
  config::TranslateString(text, config::InboundTable());
  return text;
}

// Closes and removes the search results of the whole packet.
void DropSearchResults() {
  IndexFileState& index = IndexFile();
  index.file.Close();
  if (!index.path.empty()) platform::RemoveFile(index.path);
  index.path.clear();
}

// Puts everything back the way the reader found it, however it ends.
class ReaderSession {
 public:
  // The reader's screens (the message, the title scan) draw themselves as layers above this one.
  ReaderSession() {
    Reader().running = true;
    screen_.Redraw([] {});
  }
  ~ReaderSession() {
    ReaderState& r = Reader();
    if (model::MailPacket* packet = Packet()) packet->FreeText();
    config::Cfg().justifyMode = r.justifyAtEntry;
    ui::Screen().clockAttr = GetColour(ColourEntry::TitleClock);
    screen_.Restore();
    model::HeaderTable() = model::HeaderTableState{};
    if (r.view == kSearchView && IndexFile().file) DropSearchResults();
    r.order = {};
    r.running = false;
  }
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

 private:
  ui::ScreenGuard screen_;
};

void ShowGatheringNotice() {
  const std::string text = config::GetLanguageText(67);
  const int c = ui::Screen().columns / 2, half = int(text.size()) / 2;
  ui::OpenWindow(c - half - 2, 10, c + half + 2, 14, GetColour(ColourEntry::DialogFrame),
                 GetColour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(12, text, GetColour(ColourEntry::DialogText));
}

// Selects the message at a position for showing it; in the index views its area becomes the current
// area with its preferences and outbound table. The message's number in its area, 0 on failure.
uint32_t SelectForShowing(uint32_t position) {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  if (!packet || position == 0 || position > r.order.size()) return 0;
  const uint32_t entry = r.order[position - 1];
  if (!r.IsIndexView()) {
    packet->SelectMessage(entry);
    return entry;
  }
  const std::optional<IndexRecord> record = ReadIndexRecord(entry);
  if (!record || record->area == 0 || record->area > packet->facts.areaCount) return 0;
  const uint32_t area = record->area;
  r.areaTag = packet->GetAreaTag(area);
  config::ApplyPreferences(BaseName(), r.areaTag.c_str());
  config::LoadTranslationTable(config::kTableOutbound, config::OutboundTable(),
                              platform::FieldText(config::Preferences().outboundTable));
  r.areaIndex = area;
  r.areaTitle = Inbound(packet->GetAreaTitle(area));
  const std::string number = AreaNumberOf(area);
  if (!packet->SelectArea(number.c_str())) return 0;
  packet->SelectMessage(record->message);
  return record->message;
}

// The bar inside the title scan's rows, on the same position.
void FitBar() {
  ReaderState& r = Reader();
  const uint32_t rows = uint32_t(ListRows());
  if (r.bar > rows) {
    r.top += r.bar - rows;
    r.bar = rows;
  }
}

// Loads the text of the selected message for the screen's width; false when it cannot be loaded.
bool LoadShownText(uint32_t message) {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  model::TextOptions().screenColumns = ui::Screen().columns;
  r.wrappedColumns = ui::Screen().columns;
  if (message == 0 || !packet->LoadText()) return false;
  config::ApplyMessageCharset(platform::FieldText(packet->message.charsetName),
                             platform::FieldText(config::Preferences().inboundTable));
  return true;
}

// The shown message for the screen's size. Wrapped anew only when asked (the reader waits): under a
// command's window the text stays as the command found it, and the reader wraps it when it waits again.
void RedrawMessage(bool wrapAnew) {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  if (!packet) return;
  FitBar();
  if (wrapAnew && r.wrappedColumns != ui::Screen().columns) {
    LoadShownText(SelectForShowing(r.Position()));
    r.shownHeader = model::CurrentHeader();
    if (r.firstLine >= packet->message.lineCount) r.firstLine = 0;
  }
  DrawHeader(r.shownHeader);
  DrawInfoRow();
  DrawTextArea();
}

ReaderAction RunTitleScan() {
  if (TitleScan() == TitleScanResult::Leave) return ReaderAction::End;
  return LoadReaderKeys() ? ReaderAction::Show : ReaderAction::TitleScan;
}

void RunLoop(ReaderAction action) {
  for (;;) {
    switch (action) {
      case ReaderAction::Wait: {
        // The message is a layer of the screen while the reader waits and while its commands run.
        if (Reader().wrappedColumns != ui::Screen().columns) RedrawMessage(true);
        ui::ScreenLayer shown;
        shown.SetDraw([&shown] { RedrawMessage(shown.OnTop()); });
        const ui::Key key = ui::ReadFullKey();
        action = HandleReaderKey(key);
        break;
      }
      case ReaderAction::Show:
      case ReaderAction::ShowForward:
      case ReaderAction::ShowBackward:
      case ReaderAction::Reload:
        action = ShowMessage(action);
        break;
      case ReaderAction::Leave:
      case ReaderAction::LeaveAtEnd:
        action = LeaveMessage(action);
        break;
      case ReaderAction::TitleScan:
        action = RunTitleScan();
        break;
      case ReaderAction::End:
        return;
    }
  }
}

}  // namespace

void BuildHeaderTable(model::MailPacket& packet, uint32_t count) {
  model::HeaderTableState& table = model::HeaderTable();
  try {
    table.Reset(count);
    packet.FillHeaderTable(table);
  } catch (const std::bad_alloc&) {
    table = model::HeaderTableState{};
    return;
  }
  table.valid = true;
}

int ListRows() { return std::max(ui::Screen().rows - 4, 1); }

void GoToPosition(uint32_t position) {
  ReaderState& r = Reader();
  r.bar = 1;
  r.top = position > 0 ? position - 1 : 0;
}

void StepForward() {
  ReaderState& r = Reader();
  if (r.bar < uint32_t(ListRows()))
    ++r.bar;
  else
    ++r.top;
}

void StepBack() {
  ReaderState& r = Reader();
  if (r.bar > 1)
    --r.bar;
  else if (r.top > 0)
    --r.top;
}

void ClearFilteredBits() {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  if (!packet) return;
  for (uint32_t p = 1; p <= r.count && p <= r.order.size(); ++p) {
    const uint32_t message = r.IsIndexView() ? SelectPosition(p) : r.order[p - 1];
    if (message == 0) continue;
    const uint16_t flags = packet->GetMessageFlags(message);
    if (flags & model::kMsgFiltered) packet->SetMessageFlags(message, uint16_t(flags & ~model::kMsgFiltered));
  }
}

void SetStartPosition() {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  uint32_t start = 0;
  for (uint32_t p = 1; packet && p <= r.count && p <= r.order.size() && start == 0; ++p) {
    const uint32_t message = r.IsIndexView() ? SelectPosition(p) : r.order[p - 1];
    if (message != 0 && (packet->GetMessageFlags(message) & model::kMsgRead) == 0) start = p;
  }
  const uint32_t rows = uint32_t(ListRows());
  if (start == 0) {
    r.bar = 1;
    r.top = 0;
  } else if (start > rows) {
    r.bar = rows;
    r.top = start - rows;
  } else {
    r.bar = start;
    r.top = 0;
  }
}

bool LoadReaderKeys() {
  std::optional<ui::KeyTable> table = ui::ReadKeyBindings(ui::kKeyFileName);
  if (table) {
    Reader().keys = std::move(*table);
    return true;
  }
  Reader().keys.clear();
  ui::ScreenGuard screen;
  screen.Draw([] {
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - 30, 10, c + 30, 15, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                   "Error!");
    const uint8_t attr = GetColour(ColourEntry::ErrorHotText);
    ui::PutCentred(12, "Keyboard configuration file 'readmsg.kbd' not found!", attr);
    ui::PutCentred(13, "Create it from Corvalind's setup!", attr);
  });
  ui::WaitKey(10);
  return false;
}

ReaderAction HandleReaderKey(ui::Key key) { return RunReaderCommand(ui::LookUpCommand(Reader().keys, key)); }

ReaderAction ShowMessage(ReaderAction how) {
  ReaderState& r = Reader();
  model::MailPacket* packet = Packet();
  if (!packet || r.count == 0) return ReaderAction::End;
  FitBar();
  uint32_t message = 0;
  for (;;) {
    message = SelectForShowing(r.Position());
    r.flagWord = message ? packet->GetMessageFlags(message) : 0;
    const bool skip = (how == ReaderAction::ShowForward || how == ReaderAction::ShowBackward) &&
                      (r.flagWord & model::kMsgFiltered);
    if (!skip) break;
    if (how == ReaderAction::ShowForward) {
      if (r.Position() >= r.count) return ReaderAction::LeaveAtEnd;
      StepForward();
    } else {
      if (r.Position() <= 1) return ReaderAction::LeaveAtEnd;
      StepBack();
    }
  }
  r.messageNumber = message;
  r.header = model::CurrentHeader();
  if (!LoadShownText(message)) {
    ui::ErrorBox(config::GetLanguageText(203));
    return ReaderAction::TitleScan;
  }
  if (how != ReaderAction::Reload || r.firstLine >= packet->message.lineCount) r.firstLine = 0;

  entry::TemplateContext& templates = entry::Templates();
  templates.areaTag = r.areaTag;
  templates.areaTitle = r.areaTitle;

  r.shownHeader = model::CurrentHeader();
  DrawHeader(r.shownHeader);
  if ((r.flagWord & model::kMsgPersonal) && config::ReadPreference(config::kPrefBeepPersonal)) ui::Beep();
  if ((r.flagWord & model::kMsgRead) == 0) {
    r.flagWord |= model::kMsgRead;
    packet->SetMessageFlags(message, r.flagWord);
  }
  templates.flagWord = r.flagWord;
  FindThreadPositions();
  DrawInfoRow();
  DrawTextArea();
  return ReaderAction::Wait;
}

ReaderAction LeaveMessage(ReaderAction how) {
  ReaderState& r = Reader();
  if (model::MailPacket* packet = Packet()) packet->FreeText();
  if (r.searchMode) {
    if (r.view == kSearchView) {
      DropSearchResults();
      return ReaderAction::End;
    }
    ClearFilteredBits();
    r.bar = r.barBeforeSearch;
    r.top = r.topBeforeSearch;
    r.searchMode = false;
    ui::InfoNotice(config::GetLanguageText(274), 2);
    return ReaderAction::Show;
  }
  if (how == ReaderAction::Leave && config::ReadPreference(config::kPrefAutoTitleScan)) return ReaderAction::TitleScan;
  return ReaderAction::End;
}

void ReadMessages(ReaderView view) {
  model::MailPacket* packet = Packet();
  if (!packet || view == 0 || view < kSearchView) return;
  ReaderState& r = Reader();
  r = ReaderState{};
  r.view = view;
  r.searchMode = view == kSearchView;
  const bool areaView = view > 0;
  if (!areaView) {
    r.count = IndexRecordCount();
    config::ApplyPreferences(BaseName(), nullptr);
    config::LoadTablesFromPreferences();
    r.title = config::GetLanguageText(view == kPersonalView ? 64 : view == kReplyMarkedView ? 65 : 66);
  } else {
    const uint32_t area = uint32_t(view);
    const std::string number = AreaNumberOf(area);
    if (number.empty() || !packet->SelectArea(number.c_str())) return;
    r.count = packet->GetMessageCount(number.c_str());
    r.title = packet->GetAreaTitle(area);
    r.areaIndex = area;
    r.areaTag = packet->GetAreaTag(area);
  }
  r.title = Inbound(r.title);
  r.areaTitle = areaView ? r.title : std::string();
  if (r.count == 0) return;
  try {
    r.order.resize(r.count);
  } catch (const std::bad_alloc&) {
    return;
  }

  ReaderSession session;
  r.justifyAtEntry = config::Cfg().justifyMode;
  ShowGatheringNotice();
  // A local base is read header by header.
  const bool localBase = model::CurrentFormat().localBase;
  if (areaView && !localBase) BuildHeaderTable(*packet, r.count);
  std::iota(r.order.begin(), r.order.end(), 1u);
  ClearFilteredBits();
  if (areaView && !localBase) {
    config::ApplyPreferences(BaseName(), r.areaTag.c_str());
    r.sortKey = config::Preferences().readSort <= kByAddressee ? config::Preferences().readSort : uint8_t(kUnsorted);
    SortMessages(*packet, r.order, r.sortKey);
  }
  SetStartPosition();

  ReaderAction first = ReaderAction::TitleScan;
  if (!config::ReadPreference(config::kPrefAutoTitleScan) && LoadReaderKeys()) first = ReaderAction::Show;
  RunLoop(first);
}

}  // namespace reader
