// Follow-ups to SOUP articles: the newsgroups a reply goes to.
#include <string>

#include "reader/commands.h"
#include "tests/support/soup_fixture.h"

namespace {

using testsupport::SampleSoupPacket;
using testsupport::SoupTest;

TEST_F(SoupTest, AFollowUpGoesToTheArticlesGroupsOrElseToItsArea) {
  builders::SoupPacket p = SampleSoupPacket();
  p.areas[0].messages[0].newsgroups = "comp.mail.offline,alt.test";
  p.areas[0].messages[1].newsgroups.clear();
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(Select(1, 1));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(reader::FollowUpGroups(*packet, 1), "comp.mail.offline,alt.test");
  ASSERT_TRUE(Select(1, 2));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(reader::FollowUpGroups(*packet, 1), "comp.mail.offline");
}

}  // namespace
