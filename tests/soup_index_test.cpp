// Building a SOUP area's index file: every message format, the lengths separators carry or do not, the
// header block alone read (folded lines joined), records passed over by their length, and indexes that
// boards send, in both forms.
#include <string>
#include <vector>

#include "formats/soup/indexbuild.h"
#include "tests/support/soup_fixture.h"

namespace {

using testsupport::ReadBytes;
using testsupport::SoupArticleOf;
using testsupport::SoupTest;
using testsupport::WriteBytes;

std::string IndexOf(const std::string& msg, char format) {
  testsupport::TempDir dir;
  WriteBytes(dir.file("A.MSG"), msg);
  {
    platform::File in(dir.file("A.MSG"), "rb");
    platform::File out(dir.file("A.IDX"), "wb");
    formats::soup::BuildIndex(in, format, out);
  }
  return ReadBytes(dir.file("A.IDX"));
}

TEST(SoupIndex, EveryFormatGivesOneLinePerMessageWithItsLength) {
  builders::SoupMessage a = SoupArticleOf("a@example.org", "First", "One.\nFrom the start.\n");
  a.lines = 42;
  builders::SoupMessage b = SoupArticleOf("b@example.org", "Second", "Two.\n");
  for (char format : {'u', 'm', 'M', 'b', 'B'}) {
    SCOPED_TRACE(std::string(1, format));
    const std::string first = builders::SoupMessageBytes(format, a), second = builders::SoupMessageBytes(format, b);
    // The length counts what follows the separator line or the length bytes (and precedes MMDF's closing line).
    auto length = [format](const std::string& bytes) {
      const size_t separator = (format == 'b' || format == 'B') ? 4 : bytes.find('\n') + 1;
      return std::to_string(bytes.size() - separator - (format == 'M' ? 5 : 0));
    };
    const std::string date = "Mon, 04 Jan 2027 10:00:00 +0100";
    const std::string want = "0\tFirst\ta@example.org\t" + date + "\t" + length(first) + "\t42\n" +
                             std::to_string(first.size()) + "\tSecond\tb@example.org\t" + date + "\t" +
                             length(second) + "\t0\n";
    EXPECT_EQ(IndexOf(first + second, format), want);
  }
  EXPECT_EQ(IndexOf("anything at all\n", 'i'), "") << "an index-only area has nothing to index";
}

TEST(SoupIndex, SeparatorsWithAndWithoutLengths) {
  // A batch line of 1234 is that length; its bytes may hold what looks like another batch line.
  std::string article = "Subject: S\n\n#! rnews 3\n";
  article += std::string(1234 - article.size(), 'x');
  EXPECT_EQ(IndexOf("#! rnews 1234\n" + article, 'u'), "0\tS\t\t\t1234\t0\n");
  // Length bytes 00 00 01 02 are 258; the body may hold LF bytes, length-like bytes, anything.
  std::string binary = "Subject: B\n\n";
  while (binary.size() < 258) binary += char(binary.size() % 7 == 0 ? '\n' : binary.size() % 256);
  EXPECT_EQ(IndexOf(std::string("\0\0\x01\x02", 4) + binary + std::string("\0\0\0\x05", 4) + "X: y\n", 'b'),
            "0\tB\t\t\t258\t0\n262\t\t\t\t5\t0\n");
  // A mailbox message runs to the next "From " line, and the last to the end of the file.
  EXPECT_EQ(IndexOf("From a\nSubject: 1\n\nbody\nFrom b\nSubject: 2\n\nend", 'm'),
            "0\t1\t\t\t17\t0\n24\t2\t\t\t15\t0\n");
}

TEST(SoupIndex, OnlyTheHeaderBlockCountsAndFoldedLinesJoin) {
  const std::string article =
      "From: a@example.org\nSubject: A subject\n\tcontinued here\nLines: 7\n\nFrom: not@header\nSubject: body\n";
  EXPECT_EQ(IndexOf("#! rnews " + std::to_string(article.size()) + "\n" + article, 'u'),
            "0\tA subject continued here\ta@example.org\t\t" + std::to_string(article.size()) + "\t7\n");
  // A real gateway's binary mail starts with its mailbox line; tabs never leave a field.
  const std::string mail = "From jsmith Fri Dec 22\nSubject: a\tb\nDate: today\n\n";
  EXPECT_EQ(IndexOf(std::string("\0\0\0", 3) + char(mail.size()) + mail, 'b'),
            "0\ta b\t\ttoday\t" + std::to_string(mail.size()) + "\t0\n");
}

// A packet's own index is used as it is: "C" as this program writes it, "c" with a message id and
// references before the length, its offsets after the separator line as some gateways write them.
TEST_F(SoupTest, IndexFilesOfThePacketAreRead) {
  for (const char* encoding : {"uCn", "ucn"}) {
    for (bool past : {false, true}) {
      SCOPED_TRACE(std::string(encoding) + (past ? " past the separator" : ""));
      TearDown();
      builders::SoupArea area = builders::SoupAreaOf("G", "group", encoding);
      builders::SoupMessage m = SoupArticleOf("x@example.org", "Indexed", "Text.\n");
      m.messageId = "<m@x>";
      m.references = "<r@x>";
      area.messages = {m, m};
      area.indexFile = true;
      area.indexPastSeparator = past;
      builders::SoupPacket p;
      p.areas = {area};
      ASSERT_EQ(Open(p), model::kOpenOk);
      EXPECT_EQ(packet->GetArea(1)->areaTag[19], encoding[1]);
      EXPECT_EQ(packet->GetMessageCount("0"), 2u);
      for (uint32_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(Select(1, n));
        EXPECT_STREQ(model::CurrentHeader().subject, "Indexed");
        EXPECT_EQ(TextLines(), std::vector<std::string>{"Text."});
      }
    }
  }
}

}  // namespace
