// The address book in message entry: "!" and a quick key fill in the addressee and subject, and a
// mailing list's members each get a carbon copy.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "entry/addressbook.h"
#include "platform/endian.h"
#include "tests/support/entry_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::EntryTest;

class AddressBookUseTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    platform::SetFieldText(config::Cfg().dataDir, tmp.dir());
    std::ofstream(entry::AddressBookPath(), std::ios::binary)
        << "[address]\r\nQuickKey = JS\r\nTo = John Smith\r\nSubject = Our plans\r\n"
           "[address]\r\nQuickKey = MM\r\nTo = Mary Major\r\n"
           "[mailing_list]\r\nQuickKey = FRIENDS\r\nMailList = JS\r\nMailList = MM\r\n";
  }
};

TEST_F(AddressBookUseTest, AQuickKeyFillsInTheAddresseeAndSubject) {
  Keys("!js");
  Key(ui::kEnter);
  Ext(ui::scan::F10);
  EditorTypes("Hello");
  SaveFromMenu();
  EXPECT_TRUE(Enter(NewMessage("LOCAL", "All", "")));
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).to, "John Smith");
  EXPECT_EQ(Stored(1).subject, "Our plans");
}

TEST_F(AddressBookUseTest, UnknownQuickKeyStaysAsTyped) {
  Keys("!nobody");
  Key(ui::kEnter);
  Key(' ');  // the notice
  Key(ui::kEsc);
  console().RecordScreens(true);
  EXPECT_FALSE(Enter(NewMessage("LOCAL")));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(290)));
}

TEST_F(AddressBookUseTest, EveryMemberOfAMailingListGetsACarbonCopy) {
  Keys("!friends");
  Key(ui::kEnter);
  Ext(ui::scan::F10);
  EditorTypes("To all of you");
  SaveFromMenu();
  Ext(ui::scan::F10);  // the copy's header: the next member is filled in
  Key(ui::kEsc);       // no more members
  EXPECT_TRUE(Enter(NewMessage("LOCAL")));
  ASSERT_EQ(Packet().replies.count, 2u);
  EXPECT_EQ(Stored(1).to, "John Smith");
  EXPECT_EQ(Stored(2).to, "Mary Major");
  EXPECT_NE(StoredText(1).find("Mary Major"), std::string::npos);  // the list of the other addressees
}

TEST_F(AddressBookUseTest, TheBookWindowEditsAddsAndDeletesEntries) {
  Ext(ui::scan::AltE);  // edit John Smith: a comment
  Key(ui::kEnter);      // past the quick key
  Keys("old friend");
  Ext(ui::scan::F10);
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);  // Mary Major, after the question
  Key(ui::kEnter);
  Ext(ui::scan::Insert);  // a new entry
  Keys("NEW");
  Key(ui::kEnter);
  Key(ui::kEnter);
  Keys("Nina New");
  Ext(ui::scan::F10);
  Key(ui::kEsc);
  try {
    entry::PickAddress(nullptr);
  } catch (const platform::KeysExhausted&) {
    ADD_FAILURE() << "the book waited for more keys";
  }
  const entry::AddressBook book = entry::LoadAddressBook();
  ASSERT_EQ(book.entries.size(), 2u);
  EXPECT_EQ(book.entries[0].comment, "old friend");
  EXPECT_EQ(book.entries[1].quickKey, "NEW");
  EXPECT_EQ(book.entries[1].to, "Nina New");
  ASSERT_EQ(book.lists.size(), 1u);
  EXPECT_EQ(book.lists[0].members, (std::vector<std::string>{"JS"}));  // Mary is gone from the list too
}

}  // namespace
