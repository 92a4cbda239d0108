#include "entry/addressbook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config/configrecord.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"

namespace entry {
namespace {

using platform::SameIgnoringAsciiCase;

std::string Cut(std::string_view value, size_t length) { return std::string(value.substr(0, length)); }

uint16_t Number(std::string_view value) {
  const std::string digits(value);
  return uint16_t(std::strtoul(digits.c_str(), nullptr, 10));
}

// The value of "key = value" when the line starts with the key word and a blank; nothing otherwise.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || !SameIgnoringAsciiCase(line.substr(0, key.size()), key)) return std::nullopt;
  if (line[key.size()] != ' ') return std::nullopt;
  size_t at = key.size();
  while (at < line.size() && platform::IsBlank(line[at])) ++at;
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  ++at;
  while (at < line.size() && platform::IsBlank(line[at])) ++at;
  return line.substr(at);
}

void ReadEntryLine(AddressEntry& e, std::string_view line) {
  struct TextKey {
    const char* key;
    std::string AddressEntry::*field;
    size_t length;
  };
  static const TextKey texts[] = {
      {"QuickKey", &AddressEntry::quickKey, kBookKeyLength},
      {"Comment", &AddressEntry::comment, kBookCommentLength},
      {"To", &AddressEntry::to, kBookNameLength},
      {"INet", &AddressEntry::inet, kBookInetLength},
      {"Subject", &AddressEntry::subject, kBookSubjectLength},
      {"FirstLine", &AddressEntry::firstLine, kBookFirstLineLength},
  };
  for (const TextKey& t : texts) {
    if (const auto value = ValueOf(line, t.key)) {
      e.*(t.field) = Cut(*value, t.length);
      return;
    }
  }
  struct NumberKey {
    const char* key;
    uint16_t AddressEntry::*field;
  };
  static const NumberKey numbers[] = {{"Zone", &AddressEntry::zone},
                                      {"Net", &AddressEntry::net},
                                      {"Node", &AddressEntry::node},
                                      {"Point", &AddressEntry::point}};
  for (const NumberKey& n : numbers) {
    if (const auto value = ValueOf(line, n.key)) {
      e.*(n.field) = Number(*value);
      return;
    }
  }
}

void ReadListLine(const AddressBook& book, MailingList& l, std::string_view line) {
  if (const auto v = ValueOf(line, "QuickKey"))
    l.quickKey = Cut(*v, kBookKeyLength);
  else if (const auto c = ValueOf(line, "Comment"))
    l.comment = Cut(*c, kBookCommentLength);
  else if (const auto s = ValueOf(line, "Subject"))
    l.subject = Cut(*s, kBookSubjectLength);
  else if (const auto b = ValueOf(line, "BlindCarbon"))
    l.blindCarbon =
        !b->empty() && std::string_view("YT1").find(platform::UpperAscii((*b)[0])) != std::string_view::npos;
  else if (const auto m = ValueOf(line, "MailList")) {
    // A member must be an address entry that comes earlier in the file.
    if (const AddressEntry* e = book.FindEntry(Cut(*m, kBookKeyLength))) l.members.push_back(e->quickKey);
  }
}

}  // namespace

const AddressEntry* AddressBook::FindEntry(std::string_view key) const {
  for (const AddressEntry& e : entries)
    if (!e.quickKey.empty() && SameIgnoringAsciiCase(e.quickKey, key)) return &e;
  return nullptr;
}

const MailingList* AddressBook::FindList(std::string_view key) const {
  for (const MailingList& l : lists)
    if (!l.quickKey.empty() && SameIgnoringAsciiCase(l.quickKey, key)) return &l;
  return nullptr;
}

void AddressBook::RemoveEntry(size_t index) {
  if (index >= entries.size()) return;
  const std::string key = entries[index].quickKey;
  entries.erase(entries.begin() + std::ptrdiff_t(index));
  // Another entry of the same key (a hand-edited book) keeps the members.
  if (FindEntry(key)) return;
  for (MailingList& l : lists)
    std::erase_if(l.members, [&key](const std::string& m) { return SameIgnoringAsciiCase(m, key); });
}

void AddressBook::RenameMember(const std::string& from, const std::string& to) {
  if (from.empty() || SameIgnoringAsciiCase(from, to)) return;
  for (MailingList& l : lists)
    for (std::string& m : l.members)
      if (SameIgnoringAsciiCase(m, from)) m = to;
}

std::string AddressBookPath() { return platform::FieldText(config::Cfg().dataDir) + "addrbook.dat"; }

AddressBook ParseAddressBook(std::string_view text) {
  AddressBook book;
  enum class Section { None, Address, List } section = Section::None;
  std::vector<std::string> comments;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (!line.empty() && line[0] == ';') {
      comments.emplace_back(line);
      continue;
    }
    const std::string_view trimmed = platform::Trimmed(line);
    if (SameIgnoringAsciiCase(trimmed, "[address]")) {
      book.entries.emplace_back();
      book.entries.back().comments = std::move(comments);
      comments.clear();
      section = Section::Address;
    } else if (SameIgnoringAsciiCase(trimmed, "[mailing_list]")) {
      book.lists.emplace_back();
      book.lists.back().comments = std::move(comments);
      comments.clear();
      section = Section::List;
    } else if (section == Section::Address) {
      ReadEntryLine(book.entries.back(), line);
    } else if (section == Section::List) {
      ReadListLine(book, book.lists.back(), line);
    }
    if (section == Section::None && !comments.empty()) {
      book.headComments.insert(book.headComments.end(), comments.begin(), comments.end());
      comments.clear();
    }
  }
  book.tailComments = std::move(comments);
  return book;
}

std::string FormatAddressBook(const AddressBook& book) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  auto field = [&line](const char* key, const std::string& value) {
    if (!value.empty()) line(std::string(key) + " = " + value);
  };
  auto number = [&line](const char* key, uint16_t value) {
    if (value != 0) line(std::string(key) + " = " + std::to_string(value));
  };
  for (const std::string& c : book.headComments) line(c);
  for (const AddressEntry& e : book.entries) {
    for (const std::string& c : e.comments) line(c);
    line("[address]");
    line("");
    field("QuickKey", e.quickKey);
    field("Comment", e.comment);
    field("To", e.to);
    number("Zone", e.zone);
    number("Net", e.net);
    number("Node", e.node);
    number("Point", e.point);
    field("INet", e.inet);
    field("Subject", e.subject);
    field("FirstLine", e.firstLine);
    line("");
  }
  for (const MailingList& l : book.lists) {
    for (const std::string& c : l.comments) line(c);
    line("[mailing_list]");
    line("");
    line("QuickKey = " + l.quickKey);
    line("Comment = " + l.comment);
    field("Subject", l.subject);
    if (l.blindCarbon) line("BlindCarbon = Yes");
    for (const std::string& m : l.members)
      if (book.FindEntry(m)) line("MailList = " + m);
    line("");
  }
  for (const std::string& c : book.tailComments) line(c);
  return out;
}

AddressBook LoadAddressBook() {
  std::string text;
  std::error_code error;
  if (!std::filesystem::exists(AddressBookPath(), error) && !error) return {};
  platform::File file(AddressBookPath(), "rb");
  AddressBook unreadable;
  unreadable.unreadable = true;
  if (!file) return unreadable;
  char buffer[16384];
  for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  if (std::ferror(file.Handle())) return unreadable;
  return ParseAddressBook(text);
}

bool SaveAddressBook(const AddressBook& book) {
  const std::string path = AddressBookPath(), temporary = path + ".new";
  if (book.unreadable) {
    ui::ErrorBox("The address book " + path + " could not be read; it is left as it is");
    return false;
  }
  {
    platform::File file(temporary, "wb");
    if (!file || !file.Write(FormatAddressBook(book)) || !file.Flush()) {
      file.Close();
      platform::RemoveFile(temporary);
      ui::ErrorBox("Could not write the address book " + path);
      return false;
    }
  }
  if (!platform::RenameFile(temporary, path)) {
    platform::RemoveFile(temporary);
    ui::ErrorBox("Could not write the address book " + path);
    return false;
  }
  return true;
}

std::optional<AddressEntry> FindQuickKey(std::string_view key) {
  const AddressBook book = LoadAddressBook();
  if (const AddressEntry* e = book.FindEntry(key)) return *e;
  return std::nullopt;
}

std::optional<MailingList> FindMailingList(std::string_view key) {
  const AddressBook book = LoadAddressBook();
  if (const MailingList* l = book.FindList(key)) return *l;
  return std::nullopt;
}

std::string QuickKeyFromName(std::string_view name) {
  name = platform::Trimmed(name);
  std::string key;
  if (name.empty()) return key;
  key += platform::UpperAscii(name[0]);
  const size_t blank = name.find_last_of(' ');
  if (blank != std::string_view::npos && blank + 1 < name.size()) key += platform::UpperAscii(name[blank + 1]);
  return key;
}

void SplitInternetSender(std::string_view sender, std::string& name, std::string& address) {
  const size_t open = sender.find('<');
  if (open != std::string_view::npos) {
    name = std::string(sender.substr(0, open));
    const size_t close = sender.find('>', open);
    address = std::string(
        sender.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
    return;
  }
  const size_t paren = sender.find('(');
  if (paren != std::string_view::npos) {
    address = std::string(platform::TrimmedEnd(sender.substr(0, paren)));
    const size_t close = sender.find(')', paren);
    name = std::string(
        sender.substr(paren + 1, close == std::string_view::npos ? std::string_view::npos : close - paren - 1));
    return;
  }
  name.clear();
  address = std::string(sender);
}

}  // namespace entry
