#include "reader/titlescan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "platform/endian.h"
#include "reader/handover.h"
#include "reader/marks.h"
#include "reader/readerloop.h"
#include "reader/readerstate.h"
#include "reader/threads.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

// Column layout of the list for the screen width: the area views show the message number, the index
// views the area tag.
struct Columns {
  int number, from, to, subject;  // start columns
  int tagWidth, nameWidth, subjectWidth;
};

Columns Layout() {
  const int columns = ui::Screen().columns;
  Columns c{};
  if (!Reader().IsIndexView()) {
    const int w = (columns - 22 + 1) / 2, h = w / 2;
    c = {3, 11, h + 12, 2 * h + 13, 7, h, w};
  } else {
    const int w = (columns - 15 + 1) / 2, a = w / 4 + w % 4, h = (w - a) / 2;
    c = {3, a + 4, a + h + 5, 2 * h + a + 6, a, h, w};
  }
  return c;
}

std::string Cut(std::string text, int width) {
  if (width <= 0) return {};
  if (text.size() > size_t(width)) text.resize(size_t(width));
  return text;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& other) {
  if (a.size() != other.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(other[i]))) return false;
  return true;
}

std::string Inbound(std::string text) {
  config::TranslateHeaderField(text);
  return text;
}

void DrawHeadings() {
  const uint8_t attr = GetColour(ColourEntry::ListHeading);
  const Columns c = Layout();
  if (!Reader().IsIndexView()) {
    ui::PutText(3, 2, config::GetLanguageText(69), attr);
  } else {
    ui::PutText(3, 2, config::GetLanguageText(68), attr);
  }
  ui::PutText(c.from, 2, config::GetLanguageText(70), attr);
  ui::PutText(c.to, 2, config::GetLanguageText(71), attr);
  ui::PutText(c.subject, 2, config::GetLanguageText(72), attr);
}

// Moves the list so that the position stands on its first row.
int PutOnFirstRow(ui::PickList& list, uint32_t position) {
  list.bar = 1;
  list.top = int(position) - 1;
  return 1;
}

int ThreadKey(ui::PickList& list, bool forward) {
  const int key = Reader().sortKey;
  if (key == 0) {
    ui::ErrorBox("Messages are not sorted");
    return 0;
  }
  auto field = [key](uint32_t p) { return TitleScanThreadField(p, key); };
  const uint32_t here = uint32_t(list.bar + list.top);
  if (forward) {
    const uint32_t found = NextThreadPosition(here, Reader().count, field);
    return found ? PutOnFirstRow(list, found) : 0;
  }
  return PutOnFirstRow(list, PreviousThreadPosition(here, field));
}

int NewMessageKey(ui::PickList& list) {
  // The message goes to the current area: the highlighted message's area in the index views.
  MessageEntryRequest request;
  uint32_t area = 0;
  SelectPosition(uint32_t(list.bar + list.top), &area);
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || area == 0) return 0;
  request.area = area;
  request.to = "All";
  request.isPrivate = (packet->GetAreaAttributes(area) & model::kAttrPrivateOnly) != 0;
  EnterMessage(request);
  return 0;
}

}  // namespace

void DrawTitleScanRow(int row, uint32_t position) {
  const ui::ScreenState& s = ui::Screen();
  ReaderState& r = Reader();
  ui::ClearBox(2, row, s.columns - 1, row, GetColour(ColourEntry::ListRow));
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || position == 0 || position > r.count) return;
  uint32_t area = 0;
  const uint32_t message = SelectPosition(position, &area);
  if (message == 0) return;
  const uint16_t flags = packet->GetMessageFlags(message);
  const model::MessageHeader& h = model::CurrentHeader();
  const Columns c = Layout();
  const bool filtered = (flags & model::kMsgFiltered) != 0;
  auto colour = [&](ColourEntry entry) { return GetColour(filtered ? ColourEntry::ListFiltered : entry); };

  std::string first;
  if (!r.IsIndexView()) {
    char number[16];
    std::snprintf(number, sizeof number, "%7lu", static_cast<unsigned long>(uint32_t(h.number)));
    first = number;
  } else {
    first = Cut(packet->GetAreaTag(area), c.tagWidth);
  }
  ui::PutText(c.number, row, first, colour(ColourEntry::ListRow));

  const std::string from = Inbound(platform::FieldText(h.from));
  const model::PacketFacts& facts = packet->facts;
  const bool fromUser = SameNameIgnoringCase(platform::FieldText(h.from), platform::FieldText(facts.userName)) ||
                        SameNameIgnoringCase(platform::FieldText(h.from), platform::FieldText(facts.aliasName));
  ui::PutText(c.from, row, Cut(from, c.nameWidth), colour(fromUser ? ColourEntry::ListFromUser : ColourEntry::ListFrom));
  const bool personal = (flags & model::kMsgPersonal) != 0;
  ui::PutText(c.to, row, Cut(Inbound(platform::FieldText(h.to)), c.nameWidth),
              colour(personal ? ColourEntry::ListToUser : ColourEntry::ListTo));
  ui::PutText(c.subject, row, Cut(Inbound(platform::FieldText(h.subject)), c.subjectWidth),
              colour(ColourEntry::ListSubject));

  const uint8_t flagAttr = GetColour(ColourEntry::ListFlags);
  constexpr uint8_t kAbsent = 250;
  struct Column {
    bool present;
    uint8_t character;
  };
  const Column columns[] = {
      {(flags & model::kMsgRead) != 0, 15},      {(flags & model::kMsgReplied) != 0, '~'},
      {(flags & model::kMarkSave) != 0, 'S'},    {(flags & model::kMarkReply) != 0, 'R'},
      {(flags & model::kMarkPrint) != 0, 'P'},   {(flags & model::kMarkDelete) != 0, 'D'},
      {(h.messageFlags & model::kMessagePrivate) != 0, 158},
  };
  for (int i = 0; i < 7; ++i)
    ui::PutChar(s.columns - 8 + i, row, columns[i].present ? columns[i].character : kAbsent, flagAttr);
}

TitleScanResult TitleScan() {
  ReaderState& r = Reader();
  ui::ScreenState& s = ui::Screen();
  const std::string base = model::PacketState().packetBaseName;
  config::ApplyPreferences(base, r.IsIndexView() ? nullptr : r.areaTag.c_str());
  config::LoadTranslationTable(config::kTableInbound, config::InboundTable(), platform::FieldText(config::Preferences().inboundTable));

  const std::string title = r.searchMode ? std::string(config::GetLanguageText(66)) : r.title;
  auto drawFrame = [&s, &title] {
    ui::OpenWindow(1, 1, s.columns, s.rows, GetColour(ColourEntry::ListFrame), GetColour(ColourEntry::ListTitle),
                   title.c_str());
    ui::DrawSeparator(1, s.columns, 3, GetColour(ColourEntry::ListFrame));
    s.clockAttr = GetColour(ColourEntry::ListClock);
    ui::DrawClock();
    DrawHeadings();
  };
  drawFrame();
  ui::ScreenLayer frame(drawFrame);

  ui::PickList list;
  list.bar = int(r.bar);
  list.top = int(r.top);
  list.left = 2;
  list.firstRow = 4;
  list.layout = [](ui::PickList& l) {
    l.right = ui::Screen().columns - 1;
    l.lastRow = ui::Screen().rows - 1;
  };
  list.itemsSelectInPacket = true;
  list.count = &r.count;
  list.barAttr = GetColour(ColourEntry::ListBar);
  list.normalAttr = GetColour(ColourEntry::ListRow);
  list.drawItem = [](int row, int item) { DrawTitleScanRow(row, uint32_t(std::max(item, 0))); };
  ui::AddPickListKey(ui::kTab, 0, [](ui::PickList& l) { return ThreadKey(l, true); }, list, "Next thread");
  ui::AddPickListKey(0, ui::scan::ShiftTab, [](ui::PickList& l) { return ThreadKey(l, false); }, list,
                     "Previous thread");
  ui::AddPickListKey(0, ui::scan::AltTab, [](ui::PickList& l) { return ThreadKey(l, false); }, list,
                     "Previous thread");
  ui::AddPickListKey('E', 0, NewMessageKey, list, "Write a new message in the area");
  AddListToggleKeys(list, [](uint32_t position) { return SelectPosition(position); });
  list.helpScreen = "Title scan";
  list.enterHelp = "Read the message under the bar";
  list.escHelp = "Leave the reader";

  const uint32_t chosen = ui::RunPickList(list);
  if (chosen == 0) return TitleScanResult::Leave;
  r.bar = uint32_t(list.bar);
  r.top = uint32_t(list.top);
  DrawTitleScanRow(list.firstRow + list.bar - 1, chosen);
  return TitleScanResult::Read;
}

}  // namespace reader
