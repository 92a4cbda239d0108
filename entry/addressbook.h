// The address book: addressees written to often, each found by a short quick key, and mailing lists of
// them, kept in the text file addrbook.dat in the data directory (which the user may also edit by hand).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace entry {

// Longest values of the fields; longer ones are cut when read.
inline constexpr size_t kBookKeyLength = 35, kBookCommentLength = 70, kBookNameLength = 35, kBookInetLength = 99,
                        kBookSubjectLength = 71, kBookFirstLineLength = 99;

struct AddressEntry {
  std::string quickKey, comment, to;
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  std::string inet, subject, firstLine;
  std::vector<std::string> comments;  // the file's comment lines just before the entry
};

struct MailingList {
  std::string quickKey, comment, subject;
  bool blindCarbon = false;
  std::vector<std::string> members;  // quick keys of address entries
  std::vector<std::string> comments;
};

struct AddressBook {
  std::vector<AddressEntry> entries;  // in file order
  std::vector<MailingList> lists;
  std::vector<std::string> headComments, tailComments;  // before the first section, after the last
  bool unreadable = false;  // the file is there but could not be read: it must not be written over

  // The entry (or list) whose quick key is key, letter case ignored; null when there is none.
  const AddressEntry* FindEntry(std::string_view key) const;
  const MailingList* FindList(std::string_view key) const;
  // Takes the entry out, and its quick key out of every list.
  void RemoveEntry(size_t index);
  // The entry's quick key changes: the lists follow it.
  void RenameMember(const std::string& from, const std::string& to);
};

// The book file: "addrbook.dat" in the data directory.
std::string AddressBookPath();
// Reads the text of a book; a key word must be followed by a blank, keys and section names in any case.
AddressBook ParseAddressBook(std::string_view text);
// The book as its file holds it (CR LF line ends).
std::string FormatAddressBook(const AddressBook& book);
// LoadAddressBook: a missing file is an empty book. SaveAddressBook writes a new file and renames it over
// the old one, so that a failed write leaves the old book; false (with the error shown) when it fails.
AddressBook LoadAddressBook();
bool SaveAddressBook(const AddressBook& book);

// The address entry (or mailing list) of a quick key in the book on disk.
std::optional<AddressEntry> FindQuickKey(std::string_view key);
std::optional<MailingList> FindMailingList(std::string_view key);

// The quick key made from a name: its first character and the one after its last blank, upper case.
std::string QuickKeyFromName(std::string_view name);
// A sender of an Internet packet split into name and address: "Name <addr>", "addr (Name)" or "addr".
void SplitInternetSender(std::string_view sender, std::string& name, std::string& address);

// What the book's screens give back: an entry, or a mailing list chosen in the lower half.
struct PickedAddress {
  std::optional<AddressEntry> entry;
  std::optional<MailingList> list;
};
// The address book window. With a result, Enter chooses (true); without, Enter edits the entry.
bool PickAddress(PickedAddress* result);
// The entry editor: mode 0 a new entry from the shown message, 1 edit entry number index, 2 a new empty
// entry, 3 a new entry from the reply just written. True when it was saved. internet: the name is an
// Internet address (e-mail areas).
enum class EntryEditMode : uint8_t { FromMessage = 0, Edit = 1, Empty = 2, FromReply = 3 };
bool EditAddressEntry(EntryEditMode mode, bool internet, AddressBook* book = nullptr, size_t index = 0);

}  // namespace entry
