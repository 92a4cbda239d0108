// Where message entry meets the address book: a quick key in the addressee field, the address book
// option of the header screen, adding the addressee after storing, and the members of a mailing list,
// who get carbon copies.
#include <string>

#include "config/language.h"
#include "entry/addressbook.h"
#include "entry/entrysession.h"
#include "model/replies.h"

namespace entry {
namespace {

// The addressee, subject and address of an entry go into the message; internet: its Internet address
// is the addressee. firstLine: the entry becomes the message's entry (its first line starts the text).
void TakeEntry(EntrySession& s, const AddressEntry& e, bool internet, bool firstLine) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  const std::string& name = internet ? e.inet : e.to;
  if (!name.empty()) {
    s.addressee = name;
    h.to = name;
  }
  if (!e.subject.empty()) h.subject = e.subject;
  if (e.zone != 0) {
    h.destZone = e.zone;
    h.destNet = e.net;
    h.destNode = e.node;
    h.destPoint = e.point;
  }
  if (firstLine) s.addressBookFirstLine = e.firstLine;
}

// A mailing list: its first member is the addressee, the others wait for their carbon copies.
bool TakeList(EntrySession& s, const MailingList& list, bool internet) {
  if (list.members.empty()) return false;
  const EntryOption copies = list.blindCarbon ? EntryOption::BlindCarbonCopy : EntryOption::CarbonCopy;
  const bool on = list.blindCarbon ? s.options.blindCarbonCopy : s.options.carbonCopy;
  if (!on && (!ApplyOption(s, copies) || !(list.blindCarbon ? s.options.blindCarbonCopy : s.options.carbonCopy)))
    return false;
  const std::optional<AddressEntry> first = FindQuickKey(list.members.front());
  if (!first) return false;
  TakeEntry(s, *first, internet, false);
  if (!list.subject.empty()) model::CurrentReplyHeader().subject = list.subject;
  s.mailingListKeys.assign(list.members.begin() + 1, list.members.end());
  return true;
}

}  // namespace

bool LookUpAddressQuickKey(EntrySession& s, const std::string& key, bool) {
  // Both "!" and "%" look in the same entries; the area decides which address is taken.
  if (const std::optional<AddressEntry> e = FindQuickKey(key)) {
    TakeEntry(s, *e, s.Internet(), false);
    return true;
  }
  if (const std::optional<MailingList> list = FindMailingList(key)) return TakeList(s, *list, s.Internet());
  return false;
}

bool ChooseFromAddressBook(EntrySession& s) {
  PickedAddress picked;
  if (!PickAddress(&picked)) return false;
  if (picked.list) return TakeList(s, *picked.list, s.EmailArea());
  if (picked.entry) TakeEntry(s, *picked.entry, s.EmailArea(), true);
  return true;
}

void AddAddresseeToAddressBook(const std::string&, bool internet) {
  EditAddressEntry(EntryEditMode::FromReply, internet);
}

bool TakeNextListMember(EntrySession& s) {
  while (!s.mailingListKeys.empty()) {
    const std::string key = s.mailingListKeys.front();
    s.mailingListKeys.erase(s.mailingListKeys.begin());
    if (const std::optional<AddressEntry> e = FindQuickKey(key)) {
      TakeEntry(s, *e, s.Internet(), false);
      return true;
    }
  }
  return false;
}

}  // namespace entry
