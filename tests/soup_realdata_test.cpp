// The SOUP packet uqwk 1.8 wrote (../shared/realdata/uqwk/UQWKSOUP.ZIP): it unpacks with the real unzip and
// opens with its two news batches and its binary mail, every message where it is, headers and texts as
// uqwk wrote them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/soup_fixture.h"

namespace {

using testsupport::SoupTest;

class SoupRealDataTest : public SoupTest {
 protected:
  bool Unpack(const std::string& path) {
    const char* dir = std::getenv("COR_REALDATA");
    const std::string root = dir ? std::string(dir) : std::string(COR_SOURCE_DIR) + "/../shared/realdata";
    const std::string archive = root + "/" + path;
    return std::filesystem::exists(archive) &&
           platform::RunArgv({"unzip", "-q", "-o", "-j", archive, "-d", work}, true) == 0;
  }
};

TEST_F(SoupRealDataTest, UqwkPacketReadsItsAreasAndMessages) {
  if (!Unpack("uqwk/UQWKSOUP.ZIP")) GTEST_SKIP() << "no real data";
  ASSERT_EQ(OpenPrefix(), model::kOpenOk);
  ASSERT_EQ(packet->facts.areaCount, 3u) << "the mail area is there: no e-mail area is added";
  EXPECT_EQ(packet->GetAreaTitle(1), "comp.mail.offline");
  EXPECT_EQ(packet->GetAreaTitle(2), "alt.test.offline");
  EXPECT_EQ(packet->GetAreaTitle(3), "Email");
  EXPECT_EQ(packet->GetAreaTag(3), "0000003");
  EXPECT_EQ(packet->GetMessageCount("0"), 4u);
  EXPECT_EQ(packet->GetMessageCount("1"), 4u);
  EXPECT_EQ(packet->GetMessageCount("2"), 10u) << "all ten mails, each as long as its length bytes say";
  EXPECT_TRUE(packet->GetAreaAttributes(3) & model::kAttrNetmail);
  EXPECT_FALSE(packet->GetAreaAttributes(1) & model::kAttrNetmail);

  ASSERT_TRUE(Select(1, 1));
  EXPECT_STREQ(model::CurrentHeader().from, "Eve Poster <eve@example.com>");
  EXPECT_STREQ(model::CurrentHeader().subject, "Which offline reader do you use?");
  std::vector<std::string> lines = TextLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "I have been using a QWK reader for a year now and wonder what the");
  EXPECT_EQ(lines.back(), "Eve");
  EXPECT_EQ(packet->message.messageId, "<3k6a1p$abc@news.example.com>");
  EXPECT_EQ(packet->message.newsgroups, "comp.mail.offline");

  // The binary mail: every header from its own block, the folded References as one value.
  const char* subjects[] = {"Welcome to the test spool", "Re: Welcome to the test spool",
                            "Re: Welcome to the test spool"};
  for (uint32_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(Select(3, n));
    EXPECT_STREQ(model::CurrentHeader().subject, subjects[n - 1]);
  }
  EXPECT_STREQ(model::CurrentHeader().from, "Alice Example <alice@example.org>");
  lines = TextLines();
  EXPECT_EQ(lines.front(), "In message <9503061730.AA00077@shell.example.com> John wrote:");
  EXPECT_EQ(packet->message.references,
            "<199503061015.AA01234@mail.example.org> <9503061730.AA00077@shell.example.com>");
  ASSERT_TRUE(Select(3, 10));
  EXPECT_STREQ(model::CurrentHeader().subject, "Y2K follow-up");
  for (uint32_t n = 1; n <= 10; ++n) {
    ASSERT_TRUE(Select(3, n));
    EXPECT_LE(packet->selection.textLength, 6000u) << n;
    EXPECT_FALSE(TextLines().empty());
  }
}

}  // namespace
