// The address book file: every key read in any letter case, mailing-list members by earlier quick keys,
// the written form with the comment lines kept, and the quick key and sender rules of new entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "entry/addressbook.h"
#include "platform/endian.h"
#include "tests/support/fixture.h"

namespace {

using entry::AddressBook;
using entry::ParseAddressBook;

constexpr const char* kHandEdited =
    "; my book\r\n"
    "[Address]\r\n"
    "quickkey = JS\r\n"
    "Comment =\tfriend\r\n"
    "TO = John Smith\r\n"
    "Zone = 2\r\nNet = 201\r\nNode = 7\r\nPoint = 1\r\n"
    "INet = john@example.org\r\n"
    "Subject = Hello\r\n"
    "FirstLine = Hi @TO@,\r\n"
    "Subject= not read: no blank after the key\r\n"
    "\r\n"
    "; the second one\r\n"
    "[address]\r\n"
    "QuickKey = MM\r\n"
    "To = Mary Major with a name far too long for the field\r\n"
    "[MAILING_LIST]\r\n"
    "QuickKey = ALL\r\n"
    "Comment = everybody\r\n"
    "BlindCarbon = true\r\n"
    "MailList = js\r\n"
    "MailList = NOBODY\r\n"
    "MailList = MM\r\n"
    "[mailing_list]\r\n"
    "QuickKey = ONE\r\n"
    "Comment = just John\r\n"
    "MailList = JS\r\n";

TEST(AddressBookTest, EveryKeyInAnyCaseAndMembersByEarlierQuickKeys) {
  const AddressBook book = ParseAddressBook(kHandEdited);
  ASSERT_EQ(book.entries.size(), 2u);
  const entry::AddressEntry& js = book.entries[0];
  EXPECT_EQ(js.quickKey, "JS");
  EXPECT_EQ(js.comment, "friend");
  EXPECT_EQ(js.to, "John Smith");
  EXPECT_EQ(js.zone, 2);
  EXPECT_EQ(js.net, 201);
  EXPECT_EQ(js.node, 7);
  EXPECT_EQ(js.point, 1);
  EXPECT_EQ(js.inet, "john@example.org");
  EXPECT_EQ(js.subject, "Hello");
  EXPECT_EQ(js.firstLine, "Hi @TO@,");
  EXPECT_EQ(book.entries[1].to.size(), entry::kBookNameLength);  // cut to the field
  ASSERT_EQ(book.lists.size(), 2u);
  EXPECT_TRUE(book.lists[0].blindCarbon);
  EXPECT_EQ(book.lists[0].members, (std::vector<std::string>{"JS", "MM"}));  // NOBODY dropped
  EXPECT_EQ(book.lists[1].members, (std::vector<std::string>{"JS"}));
  EXPECT_EQ(book.FindEntry("mm"), &book.entries[1]);
}

TEST(AddressBookTest, WrittenFormKeepsCommentsAndBothLists) {
  const std::string written = entry::FormatAddressBook(ParseAddressBook(kHandEdited));
  EXPECT_EQ(
      written.substr(0, 121),
      "; my book\r\n[address]\r\n\r\nQuickKey = JS\r\nComment = friend\r\nTo = John Smith\r\nZone = 2\r\nNet = 201\r\n"
      "Node = 7\r\nPoint = 1\r\nINet ");
  EXPECT_NE(written.find("; the second one\r\n[address]\r\n\r\nQuickKey = MM\r\n"), std::string::npos);
  EXPECT_NE(written.find("[mailing_list]\r\n\r\nQuickKey = ALL\r\nComment = everybody\r\nBlindCarbon = Yes\r\n"
                         "MailList = JS\r\nMailList = MM\r\n"),
            std::string::npos);
  EXPECT_EQ(written.find("QuickKey = ONE"), written.rfind("QuickKey = ONE"));
  // Read back, the same book.
  EXPECT_EQ(entry::FormatAddressBook(ParseAddressBook(written)), written);
}

TEST(AddressBookTest, DeletingAnEntryTakesItOutOfTheListsOnly) {
  AddressBook book = ParseAddressBook(kHandEdited);
  book.RemoveEntry(0);  // John
  EXPECT_EQ(book.lists[0].members, (std::vector<std::string>{"MM"}));
  EXPECT_TRUE(book.lists[1].members.empty());
  book.RenameMember("MM", "MARY");
  EXPECT_EQ(book.lists[0].members, (std::vector<std::string>{"MARY"}));
}

TEST(AddressBookTest, QuickKeysAndInternetSenders) {
  EXPECT_EQ(entry::QuickKeyFromName("john smith"), "JS");
  EXPECT_EQ(entry::QuickKeyFromName("Anna Maria Virtanen"), "AV");
  EXPECT_EQ(entry::QuickKeyFromName("sysop"), "S");
  EXPECT_EQ(entry::QuickKeyFromName("John Smith "), "JS");
  std::string name, address;
  entry::SplitInternetSender("John Smith <john@example.org>", name, address);
  EXPECT_EQ(name, "John Smith ");
  EXPECT_EQ(address, "john@example.org");
  entry::SplitInternetSender("john@example.org (John Smith)", name, address);
  EXPECT_EQ(name, "John Smith");
  EXPECT_EQ(address, "john@example.org");
  entry::SplitInternetSender("john@example.org", name, address);
  EXPECT_EQ(name, "");
  EXPECT_EQ(address, "john@example.org");
}

class AddressBookFileTest : public testsupport::ScreenTest {};

TEST_F(AddressBookFileTest, SavingWritesANewFileOverTheOld) {
  testsupport::TempDir dir;
  platform::SetFieldText(config::Cfg().dataDir, dir.path().string() + "/");
  EXPECT_TRUE(entry::LoadAddressBook().entries.empty());  // no file: an empty book
  { std::ofstream(entry::AddressBookPath(), std::ios::binary) << kHandEdited; }
  ASSERT_TRUE(entry::SaveAddressBook(entry::LoadAddressBook()));
  EXPECT_FALSE(std::filesystem::exists(entry::AddressBookPath() + ".new"));
  ASSERT_TRUE(entry::FindQuickKey("js"));
  EXPECT_EQ(entry::FindQuickKey("js")->to, "John Smith");
  EXPECT_FALSE(entry::FindQuickKey("nobody"));
  ASSERT_TRUE(entry::FindMailingList("all"));
  EXPECT_EQ(entry::FindMailingList("all")->members.size(), 2u);
}

TEST_F(AddressBookFileTest, ABookThatCannotBeReadIsNeverWrittenOver) {
  testsupport::TempDir dir;
  platform::SetFieldText(config::Cfg().dataDir, dir.path().string() + "/");
  std::filesystem::create_directory(entry::AddressBookPath());  // there, but no file to read
  const entry::AddressBook book = entry::LoadAddressBook();
  EXPECT_TRUE(book.unreadable);
  console().PushKey(' ');  // the error
  EXPECT_FALSE(entry::SaveAddressBook(book));
  EXPECT_TRUE(std::filesystem::is_directory(entry::AddressBookPath()));
}

}  // namespace
