#include "reader/laterfeatures.h"

#include "ui/screen.h"

namespace reader {

// Message entry is not in the program yet: nothing is written.
bool EnterMessage(const MessageEntryRequest&) { return false; }
// Comes with message entry's area picker.
uint32_t PickArea() { return 0; }
// Comes with message entry's area picker; the flag is cleared as it will be then.
uint32_t PickNewMessageArea() {
  ReplyInAnotherArea() = false;
  return 0;
}
bool& ReplyInAnotherArea() {
  static bool flag = false;
  return flag;
}

// Comes with the search; until then nothing matches.
bool KeywordSearch(uint32_t, ReaderView, uint32_t) { return false; }
// Without a search there are no hits to mark.
void HighlightHits(int x, int y, std::string_view text, uint8_t attr, char) { ui::PutText(x, y, text, attr); }

// Comes with the translation table manager.
void ChooseTranslationTable(uint8_t) {}
// Comes with the outbound mail manager.
void OpenOutboundMail(uint32_t) {}
// Comes with the ANSI viewer.
void ShowAnsiFile(const std::string&) {}
// Comes with the address book.
void ShowAddressBook() {}
void AdoptToAddressBook(bool) {}
// Comes with PGP.
void PgpAddKey() {}

}  // namespace reader
