// Where message entry meets the address book and PGP. The header screen already offers their options;
// until their features are in the program, the options say that they come later and change nothing.
#include <string>

#include "entry/entrysession.h"
#include "ui/dialogs.h"

namespace entry {

// Comes with the address book: until then no quick key names an entry.
bool LookUpAddressQuickKey(EntrySession&, const std::string&, bool) { return false; }
// Comes with the address book: until then there is no list to choose from.
bool ChooseFromAddressBook(EntrySession&) {
  ui::LaterFeatureNotice("The address book");
  return false;
}
// Comes with the address book: until then the addressee is not kept.
void AddAddresseeToAddressBook(const std::string&, bool) { ui::LaterFeatureNotice("The address book"); }

// Comes with PGP: until then no choice can be made.
void ChoosePgpOptions(uint8_t&) { ui::LaterFeatureNotice("PGP"); }
// Comes with PGP: until then nothing is decrypted and the message is quoted as it is.
bool DecryptAnsweredMessage(const std::string&) { return false; }
// Comes with PGP: until then no key block is added.
void AppendPublicKey(const std::string&) {}
// Comes with PGP: until then the text goes as written.
void SignOrEncrypt(const std::string&, uint8_t, const std::string&) {}

}  // namespace entry
