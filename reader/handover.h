// What the reader hands over to features outside it: message entry with its area pickers, translation
// table choice, the outbound mail manager, the ANSI viewer, the address book and PGP. The reader reaches
// them only through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reader/messagereader.h"

namespace reader {

// A message for message entry to start with.
struct MessageEntryRequest {
  uint32_t replyTo = 0;  // number of the answered message, 0 for a new message
  uint32_t area = 0;     // area index the message goes to
  std::string to;
  std::string subject;
  bool isPrivate = false;
  int mode = 0;  // 0 new message, 1 reply, 3 forward
  bool toUser = false;  // the answered message was addressed to the user
};
// True when message entry wrote the message.
bool EnterMessage(const MessageEntryRequest& request);
// The area picker of message entry: an area index, or 0 when nothing was chosen.
uint32_t PickArea();
// A new message in an area chosen from the area picker, written there by message entry (which clears the
// reply-in-another-area flag); always 0, as nothing is left for the caller to write.
uint32_t PickNewMessageArea();
// Message entry's reply-in-another-area flag.
bool& ReplyInAnotherArea();

// The keyword search inside a view; true when something matched (search mode is then on).
bool KeywordSearch(uint32_t start, ReaderView view, uint32_t count);
// Draws text at (x, y) in attr with the search hits for the field ('F', 'T', 'S' or 'X') marked.
void HighlightHits(int x, int y, std::string_view text, uint8_t attr, char field);

// The translation table chooser for one direction (config/translation.h directions).
void ChooseTranslationTable(uint8_t direction);
// The outbound mail manager, on one stored reply (1-based) or, with 0, on the whole list.
void OpenOutboundMail(uint32_t reply);
// Shows a file of ANSI codes.
void ShowAnsiFile(const std::string& path);
void ShowAddressBook();
// A new address-book entry from the shown message.
void AdoptToAddressBook(bool email);
// Adds the key in the shown message to the keyring.
void PgpAddKey();

}  // namespace reader
