// Message entry: the one way every message the user writes comes into being. A new message, a reply, a
// reply kept in the store and edited again, and a forward all go through the header screen, the starting
// text, the editor and the after-edit menu, and are then completed (tagline, signature, translation, line
// ends, ROT13) and stored as one or more stored replies, with carbon copies and crossposts after them.
#pragma once

#include <cstdint>
#include <string>

namespace entry {

enum EntryMode : uint8_t {
  kEntryNewMessage = 0,
  kEntryReply = 1,
  kEntryEditStored = 2,  // a stored reply, read into the reply header by ReadReply
  kEntryForward = 3,
};

// What a caller starts message entry with.
struct EntryRequest {
  // The answered message's number (0 for a new message); in kEntryEditStored the stored reply's number.
  uint32_t replyTo = 0;
  std::string areaTag;  // the area to write in
  std::string to;       // the default addressee; empty gives an empty field
  std::string subject;  // the default subject; empty for none
  bool isPrivate = false;
  uint8_t mode = kEntryNewMessage;
  bool toUser = false;  // the answered message is addressed to the user
};

// Runs message entry on the current packet. True when the message counts as written: the caller then
// marks the answered message as replied. A stored message is on disk (record and text file) before this
// returns; a text that could not be stored is kept in a file the user is told about.
bool EnterMessage(const EntryRequest& request);

// A message file left by a run that stopped between the editor and storing (every entry removes its own)
// would be overwritten by the next message: start-up keeps it as an unsent file in the data directory
// and says where.
void KeepTextOfAStoppedRun();

// Set while a reply goes to an area other than the one being read; its quote then says so. The reader
// sets and clears it for its commands, the area pickers change it, storing a message clears it.
bool& ReplyInAnotherArea();

}  // namespace entry
