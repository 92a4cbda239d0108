// The reader's key bindings: readmsg.kbd binds keys to the reader's 51 numbered commands. The reader has
// no keys of its own; every key it gets is looked up here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/helpwindow.h"
#include "ui/input.h"

namespace ui {

// One record of readmsg.kbd.
struct KeyBinding {
  uint8_t character;  // 0 for an extended key
  uint8_t scanCode;   // meaningful only when character is 0
  uint8_t command;    // reader command 1..51; anything else does nothing
};
static_assert(sizeof(KeyBinding) == 3);
static_assert(offsetof(KeyBinding, scanCode) == 1);
static_assert(offsetof(KeyBinding, command) == 2);

using KeyTable = std::vector<KeyBinding>;

inline constexpr const char* kKeyFileName = "readmsg.kbd";
inline constexpr size_t kMaxKeyBindings = 512;

// The reader's commands, numbered as readmsg.kbd stores them.
enum class ReaderCommand : uint8_t {
  LineUp = 1,
  LineDown,
  PageUp,
  PageDown,
  StartOfMessage,
  EndOfMessage,
  NextMessage,
  PreviousMessage,
  NextInThread,
  PreviousInThread,
  NextThread,
  PreviousThread,
  FirstMessage,
  LastMessage,
  JumpToMessage,
  Quit,
  Reply,
  ReplyInAnotherArea,
  ReplyByNetmail,
  ReplyToOriginalSender,
  ReplyToOriginalSenderInAnotherArea,
  EnterMessage,
  EnterMessageInAnotherArea,
  ForwardMessage,
  SelectInboundTable,
  SelectOutboundTable,
  SaveMessage,
  TitleScan,
  StealTagline,
  StealAndEditTagline,
  ShowHiddenLines,
  ZipToReply,
  OutboundMail,
  ShowAnsi,
  AddressBook,
  AdoptToAddressBook,
  ToggleReplyMark,
  ToggleSaveMark,
  TogglePrintMark,
  ToggleDelMark,
  ToggleReadFlag,
  ToggleRepliedFlag,
  ToggleSavedFlag,
  TogglePrintedFlag,
  Shell,
  Setup,
  OnlineHelp,
  Rot13,
  KeywordSearch,
  PgpAddKey,
  ToggleReformatting,
};
inline constexpr int kReaderCommandCount = 51;
static_assert(int(ReaderCommand::ToggleReformatting) == kReaderCommandCount);

// The name of a command as the keyboard configuration shows it; "Unknown type %d" outside 1..51.
std::string CommandName(int command);

// Up to 512 records of the file (a trailing part of a record is ignored); nothing when it cannot be opened.
std::optional<KeyTable> ReadKeyBindings(const std::string& path = kKeyFileName);
// Writes the records as the whole file; false when it cannot be created or written.
bool WriteKeyBindings(const KeyTable& table, const std::string& path = kKeyFileName);

// The command of the first record that matches the key: an ordinary key matches records of the same
// character regardless of letter case, an extended key the records of character 0 and its scan code.
// 0 when no record matches; the number is returned as stored, so the caller ignores values outside 1..51.
int LookUpCommand(const KeyTable& table, Key key);

// The bindings as key help: for each command in number order the names of its keys; records of unknown
// commands are left out.
HelpRows KeyBindingHelp(const KeyTable& table);

// The bindings shipped in data/readmsg.kbd (written from this table by tools/writekbd).
const KeyTable& DefaultKeyBindings();

}  // namespace ui
