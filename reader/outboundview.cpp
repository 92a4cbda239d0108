#include "reader/outboundview.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/mainactions.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/areapicker.h"
#include "entry/messageentry.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "reader/handover.h"
#include "reader/outbound.h"
#include "reader/readerstate.h"
#include "reader/savemessage.h"
#include "reader/textview.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

// The viewer draws through the reader's text area: what the reader had is put back on leaving.
class ReaderTextGuard {
 public:
  ReaderTextGuard() : saved_(Reader()) {
    Reader().searchMode = false;
    Reader().flagWord = 0;
    Reader().firstLine = 0;
  }
  ~ReaderTextGuard() {
    Reader().searchMode = saved_.searchMode;
    Reader().flagWord = saved_.flagWord;
    Reader().firstLine = saved_.firstLine;
  }
  ReaderTextGuard(const ReaderTextGuard&) = delete;
  ReaderTextGuard& operator=(const ReaderTextGuard&) = delete;

 private:
  struct Saved {
    explicit Saved(const ReaderState& r) : searchMode(r.searchMode), flagWord(r.flagWord), firstLine(r.firstLine) {}
    bool searchMode;
    uint16_t flagWord;
    uint32_t firstLine;
  } saved_;
};

std::string AddressText(const model::ReplyHeader& h) {
  char text[48];
  std::snprintf(text, sizeof text, ", %u:%u/%u.%u", unsigned(h.destZone), unsigned(h.destNet), unsigned(h.destNode),
                unsigned(h.destPoint));
  return text;
}

void UseReplyArea(model::MailPacket& packet, const model::ReplyHeader& h) {
  const uint32_t area = packet.FindAreaByTag(h.areaTag.c_str());
  if (area != 0) {
    const model::AreaRecord* record = packet.GetArea(area);
    if (record) packet.SelectArea(platform::FieldText(record->areaNumber).c_str());
  }
  config::ApplyPreferences(model::PacketState().packetBaseName, h.areaTag.c_str());
  config::LoadTablesFromPreferences();
}

void DrawReplyHeader(model::MailPacket& packet, const model::ReplyHeader& h, size_t position, size_t count) {
  const int columns = ui::Screen().columns;
  const uint8_t attr = GetColour(ColourEntry::ReaderHeader);
  ui::ClearBox(1, 1, columns, 6, attr);
  const uint32_t area = packet.FindAreaByTag(h.areaTag.c_str());
  std::string title = area                                      ? packet.GetAreaTitle(area)
                      : (h.replyStatus & model::kReplyInternet) ? std::string("E-Mail")
                                                                : h.to.substr(0, 75);
  config::TranslateString(title, config::InboundTable());
  ui::DrawHLine(1, columns, 1, attr);
  ui::PutCentred(1, " " + title + " ", GetColour(ColourEntry::ReaderTitle));
  const uint16_t attributes = area ? packet.GetAreaAttributes(area) : 0;
  const bool newsgroup = (attributes & model::kAttrInternet) && !(attributes & model::kAttrNetmail);
  const bool files = h.netmailAttributes & (model::kChoiceFileAttach | model::kChoiceFileRequest);
  const uint8_t label = GetColour(ColourEntry::ReaderLabel);
  ui::PutText(1, 2, GetLanguageText(193), label);
  ui::PutText(1, 3, GetLanguageText(194), label);
  ui::PutText(1, 4, GetLanguageText(newsgroup ? 294 : 195), label);
  ui::PutText(1, 5, GetLanguageText(files ? 197 : 196), label);
  ui::PutText(50, 4, GetLanguageText(198), label);
  char counter[32];
  std::snprintf(counter, sizeof counter, "%u/%u", unsigned(position + 1), unsigned(count));
  ui::PutText(9, 2, counter, GetColour(ColourEntry::ReaderNumber));
  std::string flags;
  if (h.replyStatus & model::kReplyPrivate) flags += "Pvt ";
  const bool fidoNetmail = (h.replyStatus & model::kReplyNetmail) && !(h.replyStatus & model::kReplyInternet);
  if (fidoNetmail) {
    static const struct {
      uint8_t bit;
      const char* text;
    } kChoices[] = {{model::kChoiceDirect, "Direct "},     {model::kChoiceCrash, "Crash "},
                    {model::kChoiceFileAttach, "w/File "}, {model::kChoiceKillSent, "K/Sent "},
                    {model::kChoiceHold, "Hold "},         {model::kChoiceImmediate, "Imm "},
                    {model::kChoiceFileRequest, "F/Req "}};
    for (const auto& c : kChoices)
      if (h.netmailAttributes & c.bit) flags += c.text;
  }
  ui::PutText(25, 2, flags, GetColour(ColourEntry::ReaderFlagSet));
  if (h.replyStatus & model::kReplyInactive) ui::PutText(54, 3, "Deleted", GetColour(ColourEntry::ReaderMarkSet));
  ui::PutText(60, 4, h.dateText, GetColour(ColourEntry::ReaderDate));
  auto inbound = [](std::string text) {
    config::TranslateString(text, config::InboundTable());
    return text;
  };
  ui::PutText(9, 3, inbound(h.from), GetColour(ColourEntry::ReaderFrom));
  std::string to = inbound(h.to);
  if (fidoNetmail && model::PacketState().TypeCode() != 0 && !model::CurrentFormat().upperCaseNames)
    to = (to + AddressText(h)).substr(0, 44);
  ui::PutText(9, 4, to.substr(0, 40), GetColour(ColourEntry::ReaderTo));
  ui::PutText(9, 5, inbound(h.subject).substr(0, size_t(std::max(columns - 7 - 9, 0))),
              GetColour(ColourEntry::ReaderSubject));
  ui::DrawHLine(1, columns, 6, attr);
  char lines[32];
  std::snprintf(lines, sizeof lines, "[%s %4d]", GetLanguageText(81), int(packet.message.lineCount));
  ui::PutText(columns - int(std::string(lines).size()), 6, lines, attr);
}

}  // namespace

void MoveReplyToArea(uint32_t reply) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !packet->ReadReply(reply)) return;
  model::ReplyHeader& h = model::CurrentReplyHeader();
  const uint32_t from = packet->FindAreaByTag(h.areaTag.c_str());
  const uint32_t area = entry::AreaPicker(GetLanguageText(21), from ? from : 1);
  if (area == 0 || !packet->ReadReply(reply)) return;
  const uint16_t attributes = packet->GetAreaAttributes(area);
  if (attributes & model::kAttrNoPrivate) h.replyStatus &= uint8_t(~model::kReplyPrivate);
  if (attributes & model::kAttrPrivateOnly) h.replyStatus |= model::kReplyPrivate;
  h.areaTag = packet->GetAreaTag(area);
  const bool internet = attributes & model::kAttrInternet, netmail = attributes & model::kAttrNetmail;
  if (model::CurrentFormat().internetAreas) {
    if (!netmail) {
      h.replyStatus &= uint8_t(~model::kReplyInternet);
      h.to = packet->GetAreaTitle(area);
    } else {
      h.replyStatus |= model::kReplyInternet;
      h.to.clear();
    }
  } else {
    // The addressee stays: the reply goes to the same person in the other area, sent as the area sends.
    h.replyStatus &= uint8_t(~(model::kReplyInternet | model::kReplyNetmail));
    if (netmail) h.replyStatus |= internet ? model::kReplyInternet : model::kReplyNetmail;
  }
  packet->UpdateReply(reply);
}

bool ViewStoredReply(std::vector<uint16_t>& order, size_t& position, uint8_t sortOrder) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || order.empty()) return false;
  ReaderTextGuard readerText;
  ui::ScreenGuard guard;
  for (;;) {
    position = std::min(position, order.size() - 1);
    const uint32_t reply = order[position];
    if (!packet->ReadReply(reply)) return false;
    model::ReplyHeader h = model::CurrentReplyHeader();
    if (!model::IsPlainReplyFileName(h.fileName) || !packet->LoadTextFile(model::ReplyTextPath(h.fileName))) {
      packet->FreeTextFile();
      ui::InfoNotice(GetLanguageText(192), 2);
      return false;
    }
    UseReplyArea(*packet, h);
    Reader().firstLine = 0;
    auto draw = [&] {
      DrawReplyHeader(*packet, h, position, order.size());
      DrawTextArea();
    };
    guard.Redraw(draw);
    bool next = false;
    while (!next) {
      draw();
      const ui::Key key = ui::ReadFullKey();
      const uint32_t lines = packet->message.lineCount, visible = VisibleLines(ui::Screen().rows);
      uint32_t& first = Reader().firstLine;
      if (key.IsScan(ui::scan::Up))
        first = first > 0 ? first - 1 : 0;
      else if (key.IsScan(ui::scan::Down))
        first = first + visible < lines ? first + 1 : first;
      else if (key.IsScan(ui::scan::PgUp))
        first = first > visible ? first - visible : 0;
      else if (key.IsScan(ui::scan::PgDn))
        first = first + visible < lines ? first + visible : first;
      else if (key.IsScan(ui::scan::Home))
        first = 0;
      else if (key.IsScan(ui::scan::End))
        first = lines > visible ? lines - visible : 0;
      else if (key.IsScan(ui::scan::Left)) {
        if (position > 0) --position, next = true;
      } else if (key.IsScan(ui::scan::Right) || key.Is(ui::kEnter)) {
        if (position + 1 >= order.size()) {
          packet->FreeTextFile();
          return true;
        }
        ++position;
        next = true;
      } else if (key.Is(ui::kEsc) || key.Is('L') || key.Is('l') || key.Is('T') || key.Is('t')) {
        packet->FreeTextFile();
        return false;
      } else if (key.IsScan(ui::scan::Delete)) {
        packet->SetReplyInactive(reply, !(h.replyStatus & model::kReplyInactive));
        packet->ReadReply(reply);
        h = model::CurrentReplyHeader();
      } else if (key.Is('E') || key.Is('e')) {
        const bool rot13 = model::TextOptions().rot13Display;
        const uint32_t before = packet->replies.count;
        packet->FreeTextFile();
        entry::EntryRequest request;
        request.mode = entry::kEntryEditStored;
        request.replyTo = reply;
        request.areaTag = h.areaTag;
        request.to = h.to;
        request.subject = h.subject;
        request.isPrivate = h.replyStatus & model::kReplyPrivate;
        packet->ReadReply(reply);
        entry::EnterMessage(request);
        model::TextOptions().rot13Display = rot13;
        if (packet->replies.count != before) {
          order = SortStoredReplies(sortOrder);
          const auto at = std::find(order.begin(), order.end(), uint16_t(reply));
          position = at == order.end() ? 0 : size_t(at - order.begin());
        }
        next = true;
      } else if (key.Is('M') || key.Is('m')) {
        MoveReplyToArea(reply);
        next = true;
      } else if (key.Is('R') || key.Is('r')) {
        model::TextOptions().rot13Display = !model::TextOptions().rot13Display;
      } else if (key.Is('S') || key.Is('s')) {
        packet->ReadReply(reply);
        SaveReplyToFile();
      } else if (key.IsScan(ui::scan::AltT) || key.IsScan(ui::scan::AltO)) {
        ChooseTranslationTable(key.IsScan(ui::scan::AltT) ? config::kTableInbound : config::kTableOutbound);
      } else if (key.IsScan(ui::scan::AltC)) {
        config::RunSetupProgram();
        UseReplyArea(*packet, h);
      } else if (key.IsScan(ui::scan::AltJ)) {
        ui::RunShell();
      }
    }
    packet->FreeTextFile();
  }
}

}  // namespace reader
