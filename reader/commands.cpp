#include "reader/commands.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/mainactions.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "packets/opening.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "reader/header.h"
#include "reader/handover.h"
#include "reader/marks.h"
#include "reader/readerstate.h"
#include "reader/savemessage.h"
#include "reader/textview.h"
#include "reader/threads.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/helpwindow.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

model::MailPacket* Packet() { return model::CurrentPacket().get(); }
uint32_t LineCount() { return Packet() ? Packet()->message.lineCount : 0; }
int Rows() { return ui::Screen().rows; }
uint32_t Visible() { return VisibleLines(Rows()); }

// --- Scrolling the text ---

ReaderAction LineUp() {
  ReaderState& r = Reader();
  if (r.firstLine == 0) return ReaderAction::Wait;
  --r.firstLine;
  ui::ScrollBoxDown(1, kFirstTextRow, ui::Screen().columns - 1, Rows());
  DrawTextRow(kFirstTextRow, r.firstLine + 1);
  DrawScrollBar();
  return ReaderAction::Wait;
}

ReaderAction LineDown() {
  ReaderState& r = Reader();
  const uint32_t lines = LineCount();
  const bool moreDown = (config::Cfg().miscFlags & config::kScrollMoreDown) != 0;
  if (!(r.firstLine + Visible() < lines || (moreDown && r.firstLine + 1 < lines))) return ReaderAction::Wait;
  ++r.firstLine;
  ui::ScrollBoxUp(1, kFirstTextRow, ui::Screen().columns - 1, Rows());
  DrawTextRow(Rows(), r.firstLine + Visible());
  DrawScrollBar();
  return ReaderAction::Wait;
}

ReaderAction PageUp() {
  ReaderState& r = Reader();
  if (r.firstLine == 0) return ReaderAction::Wait;
  const uint32_t step = Visible() - 1;
  r.firstLine = r.firstLine > step ? r.firstLine - step : 0;
  DrawTextArea();
  return ReaderAction::Wait;
}

ReaderAction PageDown() {
  ReaderState& r = Reader();
  const uint32_t lines = LineCount();
  if (r.firstLine + Visible() >= lines) return ReaderAction::Wait;
  r.firstLine = std::min(r.firstLine + Visible() - 1, lines);
  DrawTextArea();
  return ReaderAction::Wait;
}

ReaderAction StartOfMessage() {
  ReaderState& r = Reader();
  if (r.firstLine == 0) return ReaderAction::Wait;
  r.firstLine = 0;
  DrawTextArea();
  return ReaderAction::Wait;
}

ReaderAction EndOfMessage() {
  ReaderState& r = Reader();
  const uint32_t lines = LineCount();
  if (r.firstLine + Visible() >= lines) return ReaderAction::Wait;
  r.firstLine = lines - Visible();
  DrawTextArea();
  return ReaderAction::Wait;
}

// --- Moving between messages ---

ReaderAction NextMessage() {
  ReaderState& r = Reader();
  if (r.Position() >= r.count) return ReaderAction::LeaveAtEnd;
  StepForward();
  return ReaderAction::ShowForward;
}

ReaderAction PreviousMessage() {
  if (Reader().Position() <= 1) return ReaderAction::LeaveAtEnd;
  StepBack();
  return ReaderAction::ShowBackward;
}

ReaderAction GoToIfAny(uint32_t position) {
  if (position == 0) return ReaderAction::Wait;
  GoToPosition(position);
  return ReaderAction::Show;
}

ReaderAction NextInThread() { return GoToIfAny(Reader().nextReplyPosition); }
ReaderAction PreviousInThread() { return GoToIfAny(Reader().replyToPosition); }

ReaderAction NextThread() {
  ReaderState& r = Reader();
  if (r.sortKey == 0) return ReaderAction::Wait;
  const int key = r.sortKey;
  const uint32_t found =
      NextThreadPosition(r.Position(), r.count, [key](uint32_t p) { return ReaderThreadField(p, key); });
  GoToPosition(found ? found : r.count);
  return ReaderAction::Show;
}

ReaderAction PreviousThread() {
  ReaderState& r = Reader();
  if (r.sortKey == 0) return ReaderAction::Wait;
  const int key = r.sortKey;
  GoToPosition(PreviousThreadPosition(r.Position(), [key](uint32_t p) { return ReaderThreadField(p, key); }));
  return ReaderAction::Show;
}

ReaderAction FirstMessage() {
  ReaderState& r = Reader();
  if (r.Position() == 1) return ReaderAction::Wait;
  r.bar = 1;
  r.top = 0;
  return ReaderAction::Show;
}

ReaderAction LastMessage() {
  ReaderState& r = Reader();
  if (r.Position() == r.count) return ReaderAction::Wait;
  const uint32_t rows = uint32_t(ListRows());
  r.top = r.count > rows ? r.count - rows : 0;
  r.bar = r.count - r.top;
  return ReaderAction::Show;
}

ReaderAction JumpToMessage() {
  const uint32_t count = Reader().count;
  long position = 0;
  {
    ui::ScreenGuard screen;
    const std::string prompt = config::GetLanguageText(121);
    const int centre = ui::Screen().columns / 2, length = int(prompt.size());
    ui::OpenWindow(centre - length / 2 - 5, 13, centre + length / 2 + length % 2 + 4, 15,
                   GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle), nullptr);
    const int x = centre - length / 2 - 3;
    ui::PutText(x, 14, prompt, GetColour(ColourEntry::DialogText));
    const uint8_t field = GetColour(ColourEntry::DialogHotText);
    // The field has no hot letters of its own; those of the dialog beneath come back afterwards.
    ui::FormHotkeysState& form = ui::FormHotkeys();
    const ui::FormHotkeysState beneath = form;
    form = ui::FormHotkeysState{};
    std::string number;
    uint16_t flags = ui::kEditDigitsOnly | ui::kEditNoMarkers;
    for (;;) {
      const ui::EditLineResult result = ui::EditLine(x + length, 14, 5, 5, number, flags, field, field, field);
      if (result == ui::kEditEsc || number.empty()) break;
      position = std::atol(number.c_str());
      if (position >= 1 && uint64_t(position) <= count) break;
      position = 0;
      ui::ErrorBox("No message " + number + " here; the list holds 1 to " + std::to_string(count));
      // The number stays for correcting; the first digit typed replaces it.
      flags |= ui::kEditFormMode;
      form.fieldCursor = 0;
      form.fieldOffset = 0;
    }
    form = beneath;
  }
  if (position == 0) return ReaderAction::Wait;
  GoToPosition(uint32_t(position));
  return ReaderAction::Show;
}

ReaderAction Quit() { return ReaderAction::Leave; }

// --- Replies and new messages ---

ReaderAction Reply() { return ReplyCommand(ui::ReaderCommand::Reply); }
ReaderAction ReplyInAnotherArea() { return ReplyCommand(ui::ReaderCommand::ReplyInAnotherArea); }
ReaderAction ReplyByNetmail() { return ReplyCommand(ui::ReaderCommand::ReplyByNetmail); }
ReaderAction ReplyToOriginalSender() { return ReplyCommand(ui::ReaderCommand::ReplyToOriginalSender); }
ReaderAction ReplyToOriginalSenderInAnotherArea() {
  return ReplyCommand(ui::ReaderCommand::ReplyToOriginalSenderInAnotherArea);
}
ReaderAction EnterMessage() { return ReplyCommand(ui::ReaderCommand::EnterMessage); }
ReaderAction EnterMessageInAnotherArea() { return ReplyCommand(ui::ReaderCommand::EnterMessageInAnotherArea); }
ReaderAction ForwardMessage() { return ReplyCommand(ui::ReaderCommand::ForwardMessage); }

// --- Tables, saving, the list, taglines ---

ReaderAction SelectInboundTable() {
  ChooseTranslationTable(config::kTableInbound);
  return ReaderAction::Reload;
}
ReaderAction SelectOutboundTable() {
  ChooseTranslationTable(config::kTableOutbound);
  return ReaderAction::Reload;
}

ReaderAction SaveMessage() {
  ReaderState& r = Reader();
  SaveToFile(false, r.messageNumber, r.flagWord);
  return ReaderAction::Wait;
}

ReaderAction TitleScanCommand() {
  if (Packet()) Packet()->FreeText();
  return ReaderAction::TitleScan;
}

ReaderAction StealTaglineCommand() { return StealTagline(false); }
ReaderAction StealAndEditTagline() { return StealTagline(true); }

ReaderAction ShowHiddenLines() {
  model::TextOptions().showHiddenLines = !model::TextOptions().showHiddenLines;
  return ReaderAction::Reload;
}

// --- Outbound mail, ANSI, address book ---

ReaderAction ZipToReply() {
  model::MailPacket* packet = Packet();
  if (!packet || !packets::EnsureRepliesLoaded()) return ReaderAction::Wait;
  ReaderState& r = Reader();
  const uint32_t number = r.header.number;
  for (uint32_t reply = 1; reply <= packet->replies.count; ++reply) {
    if (!packet->ReadReply(reply)) continue;
    const model::ReplyHeader& h = model::CurrentReplyHeader();
    if (h.replyTo != number || h.areaTag != r.areaTag) continue;
    packet->FreeText();
    OpenOutboundMail(reply);
    return ReaderAction::Reload;
  }
  return ReaderAction::Wait;
}

ReaderAction OutboundMail() {
  if (Packet()) Packet()->FreeText();
  OpenOutboundMail(0);
  return ReaderAction::Reload;
}

ReaderAction ShowAnsi() {
  model::MailPacket* packet = Packet();
  if (!packet) return ReaderAction::Wait;
  const std::optional<std::string> path = packet->WriteAnsiFile();
  if (!path) return ReaderAction::Wait;
  {
    ui::ScreenGuard screen;
    ShowAnsiFile(*path);
  }
  platform::RemoveFile(*path);
  return ReaderAction::Wait;
}

ReaderAction AddressBook() {
  ShowAddressBook();
  return ReaderAction::Wait;
}

ReaderAction AdoptToAddressBookCommand() {
  model::MailPacket* packet = Packet();
  const uint16_t attributes = packet ? packet->GetAreaAttributes(Reader().areaIndex) : 0;
  AdoptToAddressBook((attributes & model::kAttrInternet) && (attributes & model::kAttrNetmail));
  return ReaderAction::Wait;
}

// --- Marks and flags ---

ReaderAction Toggle(ui::ReaderCommand command) {
  ReaderState& r = Reader();
  RunToggleCommand(int(command), r.messageNumber, r.flagWord);
  return ReaderAction::Wait;
}

ReaderAction ToggleReplyMark() { return Toggle(ui::ReaderCommand::ToggleReplyMark); }
ReaderAction ToggleSaveMark() { return Toggle(ui::ReaderCommand::ToggleSaveMark); }
ReaderAction TogglePrintMark() { return Toggle(ui::ReaderCommand::TogglePrintMark); }
ReaderAction ToggleDelMark() {
  Toggle(ui::ReaderCommand::ToggleDelMark);
  // A message marked for deletion is done with: on to the next one.
  if ((Reader().flagWord & model::kMarkDelete) == 0) return ReaderAction::Wait;
  return NextMessage();
}
ReaderAction ToggleReadFlag() { return Toggle(ui::ReaderCommand::ToggleReadFlag); }
ReaderAction ToggleRepliedFlag() { return Toggle(ui::ReaderCommand::ToggleRepliedFlag); }
ReaderAction ToggleSavedFlag() { return Toggle(ui::ReaderCommand::ToggleSavedFlag); }
ReaderAction TogglePrintedFlag() { return Toggle(ui::ReaderCommand::TogglePrintedFlag); }

// --- Shell, setup, help, display toggles, search, PGP ---

ReaderAction Shell() {
  ui::RunShell();
  return ReaderAction::Wait;
}

ReaderAction Setup() {
  ReaderState& r = Reader();
  config::ConfigRecord& cfg = config::Cfg();
  cfg.justifyMode = r.justifyAtEntry;
  config::RunSetupProgram();
  r.justifyAtEntry = cfg.justifyMode;
  if (cfg.leftMargin == 0) cfg.leftMargin = 1;
  if (model::MailPacket* packet = Packet()) {
    const int columns = ui::Screen().columns;
    const int width = cfg.rightMargin != 0 && cfg.rightMargin <= columns - 1 ? cfg.rightMargin - cfg.leftMargin + 1
                                                                            : columns - cfg.leftMargin;
    packet->message.textWidth = uint32_t(std::max(width, 1));
  }
  config::ApplyPreferences(model::PacketState().packetBaseName, r.areaTag.c_str());
  config::LoadTablesFromPreferences();
  return ReaderAction::Reload;
}

// The keys of readmsg.kbd as the reader uses them.
ReaderAction OnlineHelp() {
  ui::HelpRows rows = ui::KeyBindingHelp(Reader().keys);
  rows.push_back({"Shift-F10", "Program information"});
  ui::ShowHelpWindow("Message reader", rows);
  return ReaderAction::Wait;
}

ReaderAction Rot13() {
  model::TextOptions().rot13Display = !model::TextOptions().rot13Display;
  DrawTextArea();
  return ReaderAction::Wait;
}

ReaderAction KeywordSearchCommand() {
  ReaderState& r = Reader();
  const uint32_t bar = r.bar, top = r.top;
  if (!KeywordSearch(r.Position(), r.view, r.count)) return ReaderAction::Wait;
  r.barBeforeSearch = bar;
  r.topBeforeSearch = top;
  r.searchMode = true;
  r.bar = 1;
  r.top = 0;
  return ReaderAction::ShowForward;
}

ReaderAction PgpAddKeyCommand() {
  PgpAddKey();
  return ReaderAction::Wait;
}

ReaderAction ToggleReformatting() {
  ReaderState& r = Reader();
  config::ConfigRecord& cfg = config::Cfg();
  cfg.justifyMode = cfg.justifyMode != 0 ? 0 : r.justifyAtEntry;
  const std::string text =
      config::FormatLanguageText(199, config::GetLanguageText(200 + std::min<int>(cfg.justifyMode, 2)));
  ui::NoticeBox(text, 2, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                GetColour(ColourEntry::DialogHotText));
  return ReaderAction::Reload;
}

using C = ui::ReaderCommand;
constexpr std::array<ReaderCommandRow, ui::kReaderCommandCount> kCommands = {{
    {C::LineUp, LineUp},
    {C::LineDown, LineDown},
    {C::PageUp, PageUp},
    {C::PageDown, PageDown},
    {C::StartOfMessage, StartOfMessage},
    {C::EndOfMessage, EndOfMessage},
    {C::NextMessage, NextMessage},
    {C::PreviousMessage, PreviousMessage},
    {C::NextInThread, NextInThread},
    {C::PreviousInThread, PreviousInThread},
    {C::NextThread, NextThread},
    {C::PreviousThread, PreviousThread},
    {C::FirstMessage, FirstMessage},
    {C::LastMessage, LastMessage},
    {C::JumpToMessage, JumpToMessage},
    {C::Quit, Quit},
    {C::Reply, Reply},
    {C::ReplyInAnotherArea, ReplyInAnotherArea},
    {C::ReplyByNetmail, ReplyByNetmail},
    {C::ReplyToOriginalSender, ReplyToOriginalSender},
    {C::ReplyToOriginalSenderInAnotherArea, ReplyToOriginalSenderInAnotherArea},
    {C::EnterMessage, EnterMessage},
    {C::EnterMessageInAnotherArea, EnterMessageInAnotherArea},
    {C::ForwardMessage, ForwardMessage},
    {C::SelectInboundTable, SelectInboundTable},
    {C::SelectOutboundTable, SelectOutboundTable},
    {C::SaveMessage, SaveMessage},
    {C::TitleScan, TitleScanCommand},
    {C::StealTagline, StealTaglineCommand},
    {C::StealAndEditTagline, StealAndEditTagline},
    {C::ShowHiddenLines, ShowHiddenLines},
    {C::ZipToReply, ZipToReply},
    {C::OutboundMail, OutboundMail},
    {C::ShowAnsi, ShowAnsi},
    {C::AddressBook, AddressBook},
    {C::AdoptToAddressBook, AdoptToAddressBookCommand},
    {C::ToggleReplyMark, ToggleReplyMark},
    {C::ToggleSaveMark, ToggleSaveMark},
    {C::TogglePrintMark, TogglePrintMark},
    {C::ToggleDelMark, ToggleDelMark},
    {C::ToggleReadFlag, ToggleReadFlag},
    {C::ToggleRepliedFlag, ToggleRepliedFlag},
    {C::ToggleSavedFlag, ToggleSavedFlag},
    {C::TogglePrintedFlag, TogglePrintedFlag},
    {C::Shell, Shell},
    {C::Setup, Setup},
    {C::OnlineHelp, OnlineHelp},
    {C::Rot13, Rot13},
    {C::KeywordSearch, KeywordSearchCommand},
    {C::PgpAddKey, PgpAddKeyCommand},
    {C::ToggleReformatting, ToggleReformatting},
}};

constexpr bool InNumberOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (int(kCommands[i].number) != int(i) + 1) return false;
  return true;
}
static_assert(InNumberOrder(), "row n - 1 must hold command n");

}  // namespace

const std::array<ReaderCommandRow, ui::kReaderCommandCount>& ReaderCommands() { return kCommands; }

ReaderAction RunReaderCommand(int number) {
  if (number < 1 || number > ui::kReaderCommandCount) return ReaderAction::Wait;
  return kCommands[size_t(number - 1)].handler();
}

}  // namespace reader
