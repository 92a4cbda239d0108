// The personal bit of the flags file a Hippo opening makes: the opening compares the addressees as it
// reads them, and the bits must be those the headers give, wherever the messages end up.
#include <gtest/gtest.h>

#include <string>

#include "model/records.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "tests/support/hippo_fixture.h"

namespace {

using testsupport::HippoMsg;

class HippoFlagsTest : public testsupport::HippoTest {
 protected:
  // Every message's personal bit against its addressee, in every area.
  void ExpectPersonalBitsFollowAddressees(uint32_t expectedPersonal) {
    const std::string user = platform::FieldText(packet->facts.userName);
    const std::string alias = platform::FieldText(packet->facts.aliasName);
    uint32_t personal = 0;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = std::to_string(a);
      ASSERT_TRUE(packet->SelectArea(number.c_str()));
      for (uint32_t n = 1; n <= packet->GetMessageCount(number.c_str()); ++n) {
        const bool bit = (packet->GetMessageFlags(n) & model::kMsgPersonal) != 0;
        EXPECT_EQ(bit, model::IsUserOrAlias(packet->GetMessageTo(n), user, alias)) << "area " << a << " message " << n;
        personal += bit;
      }
    }
    EXPECT_EQ(personal, expectedPersonal);
  }
};

TEST_F(HippoFlagsTest, MessagesNotGroupedByAreaKeepTheirPersonalBits) {
  builders::HippoPacket p;
  for (int i = 0; i < 300; ++i) {
    const char* area = i % 3 == 0 ? "Alpha" : i % 3 == 1 ? "Beta" : "Gamma";
    p.messages.push_back(HippoMsg(area, "From", i % 7 == 0 ? "demo user" : "All", "S", "Text\n"));
  }
  ASSERT_EQ(Open(p), model::kOpenOk);
  ExpectPersonalBitsFollowAddressees(43);
}

TEST_F(HippoFlagsTest, AUserNameAfterTheMessagesDecidesTheirPersonalBits) {
  // The board names the user only after its messages: the flags compare with that name.
  builders::HippoPacket p;
  p.messages = {HippoMsg("Main", "A", "Demo User", "1", "x\n"), HippoMsg("Main", "B", "Board Name", "2", "y\n"),
                HippoMsg("Main", "C", "BOARD NAME", "3", "z\n")};
  const std::string path = builders::WriteHippoPacket(p, work);
  ASSERT_FALSE(path.empty());
  builders::HippoInfo info;
  info.userName = "Board Name";
  info.areas = {{"Main", "", "MEMBER, WRITE"}};
  {
    platform::File out(path, "ab");
    ASSERT_TRUE(out.Write(builders::HippoInfoCommand(info)));
  }
  ASSERT_EQ(OpenPacket(), model::kOpenOk);
  EXPECT_STREQ(packet->facts.userName, "Board Name");
  ExpectPersonalBitsFollowAddressees(2);
}

}  // namespace
