// The address book in an Internet packet: a sender taken over is split into name and Internet address.
#include <gtest/gtest.h>

#include <string>

#include "config/configrecord.h"
#include "entry/addressbook.h"
#include "model/mailpacket.h"
#include "platform/endian.h"
#include "tests/support/soup_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::SoupTest;

TEST_F(SoupTest, ASenderTakenOverGivesNameAddressAndInitials) {
  ASSERT_EQ(Open(testsupport::SampleSoupPacket()), model::kOpenOk);
  model::CurrentPacket() = std::move(packet);
  platform::SetFieldText(config::Cfg().dataDir, tmp.dir());
  const struct {
    const char* sender;
    const char* name;
    const char* inet;
    const char* key;
  } cases[] = {
      {"John Smith <john@example.org>", "John Smith ", "john@example.org", "JS"},
      {"mary@example.org (Mary Major)", "Mary Major", "mary@example.org", "MM"},
      {"anon@example.org", "", "anon@example.org", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    platform::SetFieldText(model::CurrentHeader().from, c.sender);
    console().PushExtended(ui::scan::F10);  // saved as it starts
    EXPECT_TRUE(entry::EditAddressEntry(entry::EntryEditMode::FromMessage, false));
    const entry::AddressBook book = entry::LoadAddressBook();
    ASSERT_FALSE(book.entries.empty());
    EXPECT_EQ(book.entries.back().to, c.name);
    EXPECT_EQ(book.entries.back().inet, c.inet);
    EXPECT_EQ(book.entries.back().quickKey, c.key);
  }
  model::CurrentPacket()->Close();
  model::CurrentPacket().reset();
}

}  // namespace
