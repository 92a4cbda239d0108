#include "reader/header.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "reader/handover.h"
#include "reader/names.h"
#include "reader/readerstate.h"
#include "reader/textview.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

// Where the name fields end: the date and marks labels stand at column 48.
constexpr int kNameColumn = 8, kNameWidth = 40;

struct BitWord {
  uint16_t bit;
  const char* name;
  int column, row;
  bool mark;
};
constexpr BitWord kBitWords[] = {
    {model::kMsgRead, "Read", 53, 2, false},      {model::kMsgReplied, "Replied", 58, 2, false},
    {model::kMsgSaved, "Saved", 66, 2, false},    {model::kMsgPrinted, "Printed", 72, 2, false},
    {model::kMarkReply, "Reply", 59, 4, true},    {model::kMarkSave, "Save", 65, 4, true},
    {model::kMarkPrint, "Print", 70, 4, true},    {model::kMarkDelete, "Del", 76, 4, true},
};

bool ShowsHits() { return Reader().searchMode && (Reader().flagWord & model::kMsgFiltered) == 0; }

// A header field, with the search hits marked in search mode.
void PutField(int x, int y, const std::string& text, uint8_t attr, char field, bool emphasis = false) {
  if (ShowsHits())
    HighlightHits(x, y, text, attr, field);
  else if (emphasis)
    EmphasisWords(x, y, text, attr);
  else
    ui::PutText(x, y, text, attr);
}

std::string Cut(std::string text, int width) {
  if (width <= 0) return {};
  if (text.size() > size_t(width)) text.resize(size_t(width));
  return text;
}

}  // namespace

void DrawFlagsAndMarks(uint16_t flagWord) {
  for (const BitWord& w : kBitWords) {
    const bool set = (flagWord & w.bit) != 0;
    const ColourEntry entry = w.mark ? (set ? ColourEntry::ReaderMarkSet : ColourEntry::ReaderMarkClear)
                                     : (set ? ColourEntry::ReaderFlagSet : ColourEntry::ReaderFlagClear);
    ui::PutText(w.column, w.row, w.name, GetColour(entry));
  }
}

void DrawHeader(const model::MessageHeader& h) {
  ReaderState& r = Reader();
  ui::ScreenState& s = ui::Screen();
  model::MailPacket* packet = model::CurrentPacket().get();
  const uint8_t frame = GetColour(ColourEntry::ReaderHeader);

  ui::DrawHLine(1, s.columns, 1, frame);
  const std::string title = r.searchMode ? std::string(config::GetLanguageText(66)) : r.title;
  ui::PutCentred(1, " " + Cut(title, s.columns - 24) + " ", GetColour(ColourEntry::ReaderTitle));
  s.clockAttr = GetColour(ColourEntry::ReaderClock);
  ui::DrawClock();

  ui::ClearBox(1, 2, s.columns, 5, frame);
  const uint8_t label = GetColour(ColourEntry::ReaderLabel);
  for (int i = 0; i < 4; ++i) ui::PutText(1, 2 + i, config::GetLanguageText(73 + i), label);
  ui::PutText(48, 3, config::GetLanguageText(77), label);
  ui::PutText(48, 4, config::GetLanguageText(78), label);

  char place[64];
  std::snprintf(place, sizeof place, "%u/%u  #%lu", unsigned(r.Position()), unsigned(r.count),
                static_cast<unsigned long>(uint32_t(h.number)));
  ui::PutText(kNameColumn, 2, place, GetColour(ColourEntry::ReaderNumber));
  if (h.messageFlags & model::kMessagePrivate) ui::PutText(27, 2, "Pvt", GetColour(ColourEntry::ReaderPrivate));
  DrawFlagsAndMarks(r.flagWord);

  ui::PutText(59, 3, Cut(platform::FieldText(h.dateText), s.columns - 59), GetColour(ColourEntry::ReaderDate));
  std::string from = ShownName(platform::FieldText(h.from));
  if (packet) from += SenderAddressSuffix(*packet, r.areaIndex, h);
  PutField(kNameColumn, 3, Cut(from, kNameWidth), GetColour(ColourEntry::ReaderFrom), 'F');
  PutField(kNameColumn, 4, Cut(ShownName(platform::FieldText(h.to)), kNameWidth), GetColour(ColourEntry::ReaderTo), 'T');

  std::string subject = platform::FieldText(h.subject);
  config::TranslateHeaderField(subject);
  PutField(kNameColumn, 5, Cut(subject, s.columns - 7), GetColour(ColourEntry::ReaderSubject), 'S', true);
}

void FindThreadPositions() {
  ReaderState& r = Reader();
  r.replyToPosition = r.nextReplyPosition = 0;
  model::MailPacket* packet = model::CurrentPacket().get();
  const model::MessageHeader shown = model::CurrentHeader();
  const uint32_t replyTo = shown.replyTo, nextReply = shown.nextReply;
  if (!packet || r.IsIndexView() || (replyTo == 0 && nextReply == 0)) return;
  for (uint32_t p = 1; p <= r.count && p <= r.order.size(); ++p) {
    const uint32_t number = packet->GetMessageNumber(r.order[p - 1]);
    if (number == 0) continue;
    if (replyTo != 0 && number == replyTo && r.replyToPosition == 0) r.replyToPosition = p;
    if (nextReply != 0 && number == nextReply && r.nextReplyPosition == 0) r.nextReplyPosition = p;
    if ((replyTo == 0 || r.replyToPosition) && (nextReply == 0 || r.nextReplyPosition)) break;
  }
  // The lookups may pass through the selected message's header.
  model::CurrentHeader() = shown;
}

void DrawInfoRow() {
  ReaderState& r = Reader();
  const ui::ScreenState& s = ui::Screen();
  model::MailPacket* packet = model::CurrentPacket().get();
  ui::DrawHLine(1, s.columns, 6, GetColour(ColourEntry::ReaderHeader));
  const uint8_t attr = GetColour(ColourEntry::ReaderTitle);

  int x = 2;
  auto tablePiece = [&](const config::TranslationTable& table, int text) {
    if (table.name.empty()) return;
    const std::string piece = "[" + config::FormatLanguageText(text, table.name) + "]";
    ui::PutText(x, 6, piece, attr);
    x += int(piece.size());
  };
  tablePiece(config::InboundTable(), 295);
  tablePiece(config::OutboundTable(), 296);

  const int lines = packet ? int(packet->message.lineCount) : 0;
  char number[16];
  std::snprintf(number, sizeof number, " %4d", lines);
  const std::string count = "[" + std::string(config::GetLanguageText(81)) + number + "]";
  ui::PutText(s.columns - int(count.size()), 6, count, attr);

  auto threadPiece = [](int text, uint32_t position) {
    return " " + std::string(config::GetLanguageText(text)) + std::to_string(position) + " ";
  };
  std::string thread;
  if (r.replyToPosition && r.nextReplyPosition) {
    thread = r.replyToPosition < r.nextReplyPosition
                 ? threadPiece(79, r.replyToPosition) + threadPiece(80, r.nextReplyPosition)
                 : threadPiece(80, r.nextReplyPosition) + threadPiece(79, r.replyToPosition);
  } else if (r.replyToPosition) {
    thread = threadPiece(79, r.replyToPosition);
  } else if (r.nextReplyPosition) {
    thread = threadPiece(80, r.nextReplyPosition);
  }
  if (!thread.empty()) ui::PutCentred(6, thread, attr);
}

}  // namespace reader
