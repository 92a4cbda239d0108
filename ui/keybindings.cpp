#include "ui/keybindings.h"

#include <cstdio>

#include "platform/files.h"
#include "ui/keynames.h"

namespace ui {
namespace {

constexpr const char* kCommandNames[kReaderCommandCount] = {
    "Line up",
    "Line down",
    "Page up",
    "Page down",
    "To the start of the message",
    "To the end of the message",
    "Next message",
    "Previous message",
    "See next message in thread",
    "See previous message in thread",
    "Go to next thread",
    "Go to previous thread",
    "Go to first message",
    "Go to last message",
    "Jump to message #xxxx",
    "Quit",
    "Reply message",
    "Reply to another area",
    "Reply to e-mail/netmail",
    "Reply to original sender",
    "Reply to original sender in another area",
    "Enter message",
    "Enter message to another area",
    "Forward message",
    "Select inbound translation table",
    "Select outbound translation table",
    "Save message",
    "Jump to title scan",
    "Steal tagline",
    "Steal and edit tagline",
    "Display hidden message information",
    "Zip to reply",
    "View and manage outbound mail",
    "Display ANSI message",
    "Show address book",
    "Adopt info to address book",
    "Toggle 'Reply' mark",
    "Toggle 'Save' mark",
    "Toggle 'Print' mark",
    "Toggle 'Del' mark",
    "Toggle 'Read' flag",
    "Toggle 'Replied' flag",
    "Toggle 'Saved' flag",
    "Toggle 'Printed' flag",
    "Jump to OS-shell",
    "Jump to configuration",
    "Display online help",
    "ROT13 crypting on/off",
    "Keyword search message",
    "PGP: Add new key to keyring",
    "Toggle message reformatting on/off",
};

// Letter case is ASCII only, as in the key names.
uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

KeyBinding Char(uint8_t character, ReaderCommand command) { return {character, 0, uint8_t(command)}; }
KeyBinding Ext(uint8_t scanCode, ReaderCommand command) { return {0, scanCode, uint8_t(command)}; }

constexpr uint8_t kCtrlP = 16, kCtrlR = 18, kCtrlS = 19;

}  // namespace

std::string CommandName(int command) {
  if (command >= 1 && command <= kReaderCommandCount) return kCommandNames[command - 1];
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Unknown type %d", command);
  return buffer;
}

std::optional<KeyTable> ReadKeyBindings(const std::string& path) {
  platform::File file(path, "rb");
  if (!file) return std::nullopt;
  KeyTable table;
  KeyBinding record;
  while (table.size() < kMaxKeyBindings && file.ReadExact(&record, sizeof record)) table.push_back(record);
  return table;
}

bool WriteKeyBindings(const KeyTable& table, const std::string& path) {
  platform::File file(path, "wb");
  if (!file) return false;
  return table.empty() || file.Write(table.data(), table.size() * sizeof(KeyBinding));
}

int LookUpCommand(const KeyTable& table, Key key) {
  for (const KeyBinding& binding : table) {
    bool matches = key.ch == 0 ? binding.character == 0 && binding.scanCode == key.scan
                               : binding.character != 0 && UpperAscii(binding.character) == UpperAscii(key.ch);
    if (matches) return binding.command;
  }
  return 0;
}

HelpRows KeyBindingHelp(const KeyTable& table) {
  HelpRows rows;
  for (int command = 1; command <= kReaderCommandCount; ++command)
    for (const KeyBinding& binding : table)
      if (binding.command == command)
        rows.push_back({HelpKeyName(binding.character, binding.scanCode), CommandName(command)});
  return MergeHelpRows(rows);
}

const KeyTable& DefaultKeyBindings() {
  using C = ReaderCommand;
  // In command order, so that the keyboard configuration lists them that way.
  static const KeyTable table = {
      Ext(scan::Up, C::LineUp),
      Ext(scan::Down, C::LineDown),
      Ext(scan::PgUp, C::PageUp),
      Ext(scan::PgDn, C::PageDown),
      Char(' ', C::PageDown),
      Ext(scan::Home, C::StartOfMessage),
      Ext(scan::End, C::EndOfMessage),
      Ext(scan::Right, C::NextMessage),
      Char(kEnter, C::NextMessage),
      Char('+', C::NextMessage),
      Ext(scan::Left, C::PreviousMessage),
      Char('-', C::PreviousMessage),
      Char(']', C::NextInThread),
      Ext(scan::CtrlRight, C::NextInThread),
      Char('[', C::PreviousInThread),
      Ext(scan::CtrlLeft, C::PreviousInThread),
      Char(kTab, C::NextThread),
      Ext(scan::ShiftTab, C::PreviousThread),
      Ext(scan::CtrlHome, C::FirstMessage),
      Ext(scan::CtrlPgUp, C::FirstMessage),
      Ext(scan::CtrlEnd, C::LastMessage),
      Ext(scan::CtrlPgDn, C::LastMessage),
      Char('J', C::JumpToMessage),
      Char('Q', C::Quit),
      Char(kEsc, C::Quit),
      Ext(scan::AltX, C::Quit),
      Char('R', C::Reply),
      Ext(scan::AltR, C::ReplyInAnotherArea),
      Ext(scan::AltN, C::ReplyByNetmail),
      Char('O', C::ReplyToOriginalSender),
      Ext(scan::AltO, C::ReplyToOriginalSenderInAnotherArea),
      Char('E', C::EnterMessage),
      Ext(scan::Insert, C::EnterMessage),
      Ext(scan::AltE, C::EnterMessageInAnotherArea),
      Char('F', C::ForwardMessage),
      Ext(scan::AltI, C::SelectInboundTable),
      Ext(scan::AltU, C::SelectOutboundTable),
      Char('S', C::SaveMessage),
      Char('T', C::TitleScan),
      Char('L', C::TitleScan),
      Ext(scan::AltT, C::StealTagline),
      Ext(scan::AltG, C::StealAndEditTagline),
      Ext(scan::AltH, C::ShowHiddenLines),
      Ext(scan::AltZ, C::ZipToReply),
      Ext(scan::AltV, C::OutboundMail),
      Ext(scan::AltA, C::ShowAnsi),
      Ext(scan::AltB, C::AddressBook),
      Ext(scan::AltD, C::AdoptToAddressBook),
      Char(kCtrlR, C::ToggleReplyMark),
      Char(kCtrlS, C::ToggleSaveMark),
      Char(kCtrlP, C::TogglePrintMark),
      Ext(scan::Delete, C::ToggleDelMark),
      Char('*', C::ToggleReadFlag),
      Char('~', C::ToggleRepliedFlag),
      Ext(scan::AltS, C::ToggleSavedFlag),
      Ext(scan::AltP, C::TogglePrintedFlag),
      Ext(scan::AltJ, C::Shell),
      Ext(scan::AltC, C::Setup),
      Ext(scan::F1, C::OnlineHelp),
      Ext(scan::Alt3, C::Rot13),
      Ext(scan::AltF, C::KeywordSearch),
      Ext(scan::AltK, C::PgpAddKey),
      Ext(scan::AltW, C::ToggleReformatting),
  };
  return table;
}

}  // namespace ui
