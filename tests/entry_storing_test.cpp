#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/preferences.h"
#include "entry/cleaning.h"
#include "entry/splitting.h"
#include "model/replies.h"
#include "tests/support/entry_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::EntryTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(EntryCleaning, EditedTextsAreCleanedAsOneStream) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"Hello", "Hello\r\n"},
      {"Hello\r\r\n\n", "Hello\r\n"},  // trailing line ends become one
      {std::string("a\0b", 3), "a b\r\n"},
      {"\x01MSGID: 1\r\x01PID\r", "@MSGID: 1\r@PID\r\n"},  // at a line start only
      {"a\x01z", "a\x01z\r\n"},
      {"one\r\x1A gone", "one\r\n"},          // Ctrl-Z starting a line ends the text
      {"one\x1Atwo", "one two\r\n"},          // elsewhere it is a blank
      {"one\r\n\x01two", "one\r\n@two\r\n"},  // an LF keeps the line start of its CR
      {"one\n\x01two", "one\n\x01two\r\n"},   // but starts none of its own
  };
  for (const Case& c : cases) EXPECT_EQ(entry::CleanText(c.in), c.out) << c.in;
}

TEST(EntryCleaning, LineEndsBecomeWhatThePacketWants) {
  struct Case {
    std::string in;
    bool lfOnly;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"a\rb\nc\r\nd\n\re", false, "a\r\nb\r\nc\r\nd\r\ne\r\n"},
      {"a\r\n\r\nb\r\n", false, "a\r\n\r\nb\r\n"},  // an empty line stays
      {"a\r\n", false, "a\r\n"},
      {"a\r\nb\rc\nd", true, "a\nb\nc\nd\n"},
      {"a\n\rb", true, "a\n\nb\n"},  // for LF a CR after an LF is a line of its own
      {"last\n\n", true, "last\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(entry::NormaliseLineEnds(c.in, c.lfOnly), c.out) << c.in;
}

TEST(EntryCleaning, Rot13LeavesAQwkAddresseeLineReadable) {
  EXPECT_EQ(entry::Rot13Text("Hello, World!\r\n", false), "Uryyb, Jbeyq!\r\n");
  EXPECT_EQ(entry::Rot13Text("TO: Ann\r\nHi\r\n", true), "TO: Ann\r\nUv\r\n");
  EXPECT_EQ(entry::Rot13Text("Hi TO:\r\n", true), "Uv GB:\r\n");
}

class SplitTest : public EntryTest {
 protected:
  // A text of n lines "line 1" ... in the first reply text file, ready to be stored.
  void PrepareText(uint32_t n) {
    std::string text;
    for (uint32_t i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    PrepareFile(text);
  }
  void PrepareFile(const std::string& text) {
    WriteBytes(replyDir + "00001.MSG", text);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Demo User";
    h.to = "All";
    h.subject = "Long story";
    h.areaTag = "LOCAL";
    h.fileName = "00001.MSG";
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
};

TEST_F(SplitTest, ShortTextsAndSmallSettingsAreNotSplit) {
  struct Case {
    uint32_t lines, splitLines, records;
  };
  const std::vector<Case> cases = {{30, 9, 1}, {50, 50, 1}, {51, 50, 2}, {101, 50, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines at " + std::to_string(c.splitLines));
    for (const auto& e : std::filesystem::directory_iterator(replyDir))
      if (e.path().extension() == ".MSG") std::filesystem::remove(e.path());
    const uint32_t before = Packet().replies.count;
    PrepareText(c.lines);
    const entry::SplitResult result = entry::AddReplyWithSplitting(Packet(), c.splitLines, false);
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(result.added, c.records);
    EXPECT_EQ(Packet().replies.count - before, c.records);
  }
}

TEST_F(SplitTest, ALongTextBecomesNumberedPartsWithContinuationMarks) {
  PrepareText(2500);
  const entry::SplitResult result = entry::AddReplyWithSplitting(Packet(), 1000, false);
  ASSERT_TRUE(result.stored);
  ASSERT_EQ(Packet().replies.count, 3u);
  EXPECT_EQ(model::CurrentReplyHeader().subject, "Long story") << "the header is as it was";

  // The first part is added last.
  const std::vector<std::pair<std::string, std::string>> records = {
      {"00002.MSG", "Long story [02/03]"}, {"00003.MSG", "Long story [03/03]"}, {"00001.MSG", "Long story [01/03]"}};
  for (uint32_t r = 1; r <= 3; ++r) {
    const model::ReplyHeader h = Stored(r);
    EXPECT_EQ(h.fileName, records[r - 1].first);
    EXPECT_EQ(h.subject, records[r - 1].second);
  }

  const std::vector<std::string> first = Lines(ReadBytes(replyDir + "00001.MSG"));
  const std::vector<std::string> second = Lines(ReadBytes(replyDir + "00002.MSG"));
  const std::vector<std::string> third = Lines(ReadBytes(replyDir + "00003.MSG"));
  ASSERT_EQ(first.size(), 1000u);
  EXPECT_EQ(first[998], "line 999");
  EXPECT_EQ(first.back(), entry::kContinuedIn);
  ASSERT_EQ(second.size(), 1000u);
  EXPECT_EQ(second.front(), entry::kContinuedFrom);
  EXPECT_EQ(second[1], "line 1000");
  EXPECT_EQ(second[998], "line 1997");
  EXPECT_EQ(second.back(), entry::kContinuedIn);
  ASSERT_EQ(third.size(), 504u);
  EXPECT_EQ(third.front(), entry::kContinuedFrom);
  EXPECT_EQ(third[1], "line 1998");
  EXPECT_EQ(third.back(), "line 2500");
}

TEST_F(SplitTest, SoupPartsEndTheirMarksWithLf) {
  std::string text;
  for (int i = 1; i <= 15; ++i) text += "l" + std::to_string(i) + "\n";
  PrepareFile(text);
  ASSERT_TRUE(entry::AddReplyWithSplitting(Packet(), 10, true).stored);
  EXPECT_EQ(ReadBytes(replyDir + "00001.MSG"), text.substr(0, text.find("l10")) + entry::kContinuedIn + "\n");
  EXPECT_EQ(ReadBytes(replyDir + "00002.MSG"), std::string(entry::kContinuedFrom) + "\nl10\nl11\nl12\nl13\nl14\nl15\n");
}

TEST_F(SplitTest, AnIncludedLongFileIsStoredInParts) {
  std::string text;
  for (int i = 1; i <= 2500; ++i) text += "included line " + std::to_string(i) + "\n";
  const std::string include = tmp.file("long.txt");
  WriteBytes(include, text);

  ASSERT_EQ(config::Preferences().autoSplitLines, 1000);
  Keys("Ann Lee");
  Ext(23);  // Alt-I: include a file
  Keys(include);
  Key(ui::kEnter);
  Key(ui::kEnter);  // to the subject
  Keys("Big file");
  Ext(ui::scan::F10);
  Keys("n");  // no editing
  SaveFromMenu();
  EXPECT_TRUE(Enter(NewMessage("LOCAL")));

  ASSERT_EQ(Packet().replies.count, 3u);
  EXPECT_EQ(Stored(1).subject, "Big file [02/03]");
  EXPECT_EQ(Stored(2).subject, "Big file [03/03]");
  EXPECT_EQ(Stored(3).subject, "Big file [01/03]");
  EXPECT_EQ(Stored(3).to, "Ann Lee");
  const std::string last = StoredText(2);
  EXPECT_EQ(last.substr(last.size() - 20), "included line 2500\r\n");
}

}  // namespace
