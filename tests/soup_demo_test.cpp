// The demo's SOUP packet, as makedemo writes it, unpacks with the real unzip and opens: a news batch with
// a thread, binary news and a mailbox of mail to the user.
#include <filesystem>

#include "platform/process.h"
#include "tests/support/soup_fixture.h"

namespace {

class SoupDemoTest : public testsupport::SoupTest {
 protected:
  int OpenDemoPacket() {
    const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
    if (!std::filesystem::exists(makedemo)) return -1;
    const std::string download = tmp.dir() + "download";
    if (platform::RunArgv({makedemo, download}, true) != 0) return -2;
    if (platform::RunArgv({"unzip", "-q", "-o", "-j", download + "/USENET.SOU", "-d", work}, true) != 0) return -3;
    model::PacketState().packetBaseName = "USENET";
    return OpenPrefix();
  }
};

TEST_F(SoupDemoTest, UsenetPacketHasNewsBinaryNewsAndMail) {
  const int result = OpenDemoPacket();
  if (result == -1) GTEST_SKIP() << "makedemo is not built";
  ASSERT_EQ(result, model::kOpenOk);
  ASSERT_EQ(packet->facts.areaCount, 3u);
  EXPECT_EQ(packet->GetMessageCount("0"), 4u);
  EXPECT_EQ(packet->GetMessageCount("1"), 2u);
  EXPECT_EQ(packet->GetMessageCount("2"), 2u);
  EXPECT_EQ(packet->GetAreaTitle(3), "Email");

  ASSERT_TRUE(Select(1, 3));
  EXPECT_EQ(TextLines().back(), "And replies go back as they are written.");
  EXPECT_EQ(packet->message.references, "<q1@news.example.com> <a1@example.org>");
  ASSERT_TRUE(Select(3, 1));
  EXPECT_STREQ(model::CurrentHeader().subject, "Welcome to the news gateway");
  const std::vector<std::string> lines = TextLines();
  EXPECT_EQ(lines.front(), "Hello Demo User,");
  EXPECT_EQ(lines.back(), "Kaisa");
}

}  // namespace
