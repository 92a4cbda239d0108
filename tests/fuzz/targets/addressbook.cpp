// addrbook.dat: the address book in the data directory, read, searched, written back, and taken through
// its window and entry editor.
#include "entry/addressbook.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place&) {
        entry::AddressBook book;
        entry::AddressEntry ann;
        ann.quickKey = "AB";
        ann.comment = "Ann at the point";
        ann.to = "Ann Berg";
        ann.zone = 2, ann.net = 221, ann.node = 1, ann.point = 5;
        ann.subject = "Hello";
        ann.firstLine = "Hi Ann,";
        ann.comments = {"; friends"};
        entry::AddressEntry olli;
        olli.quickKey = "OR";
        olli.to = "Olli Rantanen";
        olli.inet = "olli@example.fi";
        entry::MailingList club;
        club.quickKey = "CLUB";
        club.comment = "The club";
        club.subject = "Meeting";
        club.blindCarbon = true;
        club.members = {"AB", "OR", "NOBODY"};
        book.entries = {ann, olli};
        book.lists = {club};
        book.headComments = {"; my book"};
        book.tailComments = {"; end"};
        entry::SaveAddressBook(book);
      },
      "data/"))};
}

}  // namespace

COR_FUZZ_TARGET(addressbook, "addrbook.dat") {
  fuzz::LayOut(files, place.data);
  entry::AddressBook book = entry::LoadAddressBook();
  entry::ParseAddressBook(entry::FormatAddressBook(book));
  for (const entry::AddressEntry& e : book.entries) {
    entry::FindQuickKey(e.quickKey);
    entry::QuickKeyFromName(e.to);
    std::string name, address;
    entry::SplitInternetSender(e.inet, name, address);
  }
  for (const entry::MailingList& l : book.lists) entry::FindMailingList(l.quickKey);
  if (!book.entries.empty()) {
    book.RenameMember(book.entries[0].quickKey, "ZZ");
    book.RemoveEntry(0);
  }
  entry::SaveAddressBook(book);
  // The window: down the entries, into the lists, chosen; then an entry edited and saved.
  entry::PickedAddress picked;
  fuzz::Press("\t\r");
  entry::PickAddress(&picked);
  fuzz::Press("\r\x1b\x1b\x1b");
  entry::PickAddress(nullptr);
  if (!book.entries.empty()) {
    fuzz::Press("\x1b\x1b");
    entry::EditAddressEntry(entry::EntryEditMode::Edit, false, &book, 0);
  }
}
