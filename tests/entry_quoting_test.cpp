#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configrecord.h"
#include "entry/quoting.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "support/bluewave_fixture.h"

using entry::FlushQuote;
using entry::MakeQuotePrefix;
using entry::QuoteLine;
using Lines = std::vector<std::string>;

namespace {

// "word01 word02 ...": n words of six characters.
std::string Words(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) out += ' ';
    out += "word" + std::string(i < 10 ? "0" : "") + std::to_string(i);
  }
  return out;
}

Lines SplitCrLf(const std::string& text) {
  Lines out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every output line ends with CR LF";
  return out;
}

// The lines quoted for John Smith in the style, flushed at the end.
Lines Quote(uint8_t style, const Lines& input, const std::string& sender = "John Smith") {
  MakeQuotePrefix(sender, style);
  std::string out;
  for (const std::string& line : input) QuoteLine(line, out);
  FlushQuote(out);
  return SplitCrLf(out);
}

}  // namespace

TEST(QuotingTest, OwnPrefixInEachStyle) {
  const struct {
    uint8_t style;
    const char* sender;
    const char* prefix;
  } cases[] = {
      {0, "John Smith", "JS>"},
      {1, "John Smith", "> "},
      {2, "John Smith", " JS> "},
      {3, "John Smith", " JS>"},
      {0, "John Ronald Reuel Tolkien Jr", "JRRT>"},  // four initials at most
      {0, "ann  lee", "AL>"},
      {0, "", ">"},
      {2, "", " > "},
      {3, "", " >"},
      {9, "John Smith", " JS> "},  // out of range: the default style
  };
  for (const auto& c : cases) {
    MakeQuotePrefix(c.sender, c.style);
    EXPECT_EQ(entry::Quoting().ownPrefix, c.prefix) << int(c.style) << " " << c.sender;
  }
}

TEST(QuotingTest, SingleLinesAndExistingPrefixes) {
  const struct {
    uint8_t style;
    const char* line;
    const char* quoted;
  } cases[] = {
      {0, "Hello", "JS>Hello"},
      {1, "Hello", "> Hello"},
      {2, "Hello", " JS> Hello"},
      {3, "Hello", " JS> Hello"},
      {0, "TS> Hello", "JS>TS> Hello"},
      {1, "TS> Hello", "TS>> Hello"},
      {2, "TS> Hello", " TS>> Hello"},
      {3, "TS> Hello", " JS> TS> Hello"},
      {2, " TS> Hello", " TS>> Hello"},        // the prefix already starts with a blank
      {3, " TS> Hello", " JS> TS> Hello"},
      {1, ">   Hello", ">> Hello"},            // blanks after the prefix are skipped
      {1, "JS>TS> Hello", "JS>TS>> Hello"},    // the last mark ends the prefix
      {1, ":-) smile", ":> -) smile"},         // a colon at the start is a mark
      {1, "a: b", "> a: b"},                   // elsewhere it is not
      {1, "abcdef> six before", "abcdef>> six before"},
      {1, "abcdefg> seven before", "> abcdefg> seven before"},
      {1, "He said \"x>y\"", "> He said \"x>y\""},  // a double quote ends the search
      {1, "it's > here", "> it's > here"},
      {1, "a <b> c", "> a <b> c"},
      {0, "... a > tagline", "JS>... a > tagline"},  // a tagline is never quoted text
      {1, "...> not a tagline", "...>> not a tagline"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.style, {c.line}), Lines{c.quoted}) << int(c.style) << " " << c.line;
  EXPECT_EQ(Quote(2, {"one", "", "two"}), (Lines{" JS> one", "", " JS> two"}));  // an empty line has no prefix
}

TEST(QuotingTest, PlainParagraphsAreReflowed) {
  const std::string full = Words(11) + " ab";  // 79 characters: the last words do not fit after a prefix
  const struct {
    uint8_t style;
    Lines input, output;
  } cases[] = {
      // The overflow starts the next line, joined with a blank.
      {0, {full, "next line"}, {"JS>" + Words(10), "JS>word11 ab next line"}},
      {2, {full, "next line"}, {" JS> " + Words(10), " JS> word11 ab next line"}},
      {3, {full, "next line"}, {" JS> " + Words(10), " JS> word11 ab next line"}},
      {1, {full, "next line"}, {"> " + Words(11), "> ab next line"}},  // "> " leaves room for word11
      // At a paragraph end the pending words close it on their own line, then one empty line.
      {0, {full, "", "After."}, {"JS>" + Words(10), "JS>word11 ab", "", "JS>After."}},
      {2, {full, "", ""}, {" JS> " + Words(10), " JS> word11 ab", "", ""}},
      // What is still pending at the end is flushed after the own prefix (no extra blank in any style).
      {0, {full}, {"JS>" + Words(10), "JS>word11 ab"}},
      {3, {full}, {" JS> " + Words(10), " JS>word11 ab"}},
      // Before a quoted line the pending words are written out.
      {0, {full, "TS> quoted"}, {"JS>" + Words(10), "JS>word11 ab", "JS>TS> quoted"}},
      {3, {full, "TS> quoted"}, {" JS> " + Words(10), " JS> word11 ab", " JS> TS> quoted"}},
      // A word too long for any break is cut at 79 and the rest goes on after the prefix.
      {0, {std::string(100, 'x')}, {"JS>" + std::string(76, 'x'), "JS>" + std::string(24, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(Quote(c.style, c.input), c.output);
  }
}

TEST(QuotingTest, LongQuotedLinesCarryTheirEndToTheNextLineOfTheSamePrefix) {
  const std::string longQuote = "TS> " + Words(11);  // too long once the own prefix is added
  const struct {
    uint8_t style;
    Lines input, output;
  } cases[] = {
      // The carried words join the next line of the same prefix.
      {1, {longQuote, "TS> next"}, {"TS>> " + Words(10), "TS>> word11 next"}},
      {2, {longQuote, "TS> next"}, {" TS>> " + Words(10), " TS>> word11 next"}},
      {0, {longQuote, "TS> next"}, {"JS>TS> " + Words(10), "JS>TS>word11  next"}},
      {3, {longQuote, "TS> next"}, {" JS> TS> " + Words(10), " JS> TS>word11  next"}},
      // A new prefix writes the carried words first; style 1 puts no blank in front of them then.
      {1, {longQuote, "AB> other"}, {"TS>> " + Words(10), "TS>> word11", "AB>> other"}},
      {2, {longQuote, "AB> other"}, {" TS>> " + Words(10), " TS>> word11", " AB>> other"}},
      // Before a plain line, and at the end, the carried words get a line of their own.
      {1, {longQuote, "plain"}, {"TS>> " + Words(10), " TS>> word11", "> plain"}},
      {0, {longQuote, "plain"}, {"JS>TS> " + Words(10), "JS>TS>word11", "JS>plain"}},
      {3, {longQuote}, {" JS> TS> " + Words(10), " JS> TS>word11"}},
      // Without a blank to break at, the line is cut at 79 and the rest carried.
      {0, {"TS>" + std::string(90, 'x')}, {"JS>TS>" + std::string(73, 'x'), "JS>TS>" + std::string(17, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(Quote(c.style, c.input), c.output);
  }
}

TEST(QuotingTest, LinesCopiedFromAMessageAreMadeHarmless) {
  const struct {
    const char* line;
    const char* treated;
  } cases[] = {
      {"---", "-!-"},
      {"--- Tosser 1.0", "-!- Tosser 1.0"},
      {"----", "----"},
      {" * Origin: Lighthouse (2:201/7)", " ! Origin: Lighthouse (2:201/7)"},
      {"\x01MSGID: 2:201/7 1234", "@MSGID: 2:201/7 1234"},
      {"\x01", "\x01"},
      {"trailing   ", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(entry::TreatCopiedLine(c.line), c.treated) << c.line;
  EXPECT_EQ(entry::RemoveLeadingBlanks(" \t  indented"), "indented");
  EXPECT_EQ(entry::RemoveLeadingBlanks("  \t"), "  \t");
}

class QuoteMessageTest : public testsupport::BlueWaveTest {
 protected:
  void TearDown() override {
    if (model::CurrentPacket()) packet = std::move(model::CurrentPacket());
    BlueWaveTest::TearDown();
  }
};

TEST_F(QuoteMessageTest, QuotesTheAnsweredMessageUnjoinedAt79Columns) {
  builders::BwPacket p = testsupport::SampleBwPacket();
  const std::string paragraph = "This paragraph runs on and on " + Words(12);
  p.areas[0].messages[1].text = "Hello Demo,\n\n" + paragraph + "\nOR> quoted before\n  indented\n--- Tosser\n" +
                                " * Origin: Lighthouse (2:201/7)\n";
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  // The reader joins paragraphs and wraps at its own width; the quote does neither.
  config::Cfg().justifyMode = 1;
  packet->message.textWidth = 40;
  ASSERT_TRUE(packet->LoadText());
  const uint32_t readerLines = packet->message.lineCount;
  model::CurrentPacket() = std::move(packet);

  testsupport::TempDir dir;
  const std::string file = dir.file("msgtemp.txt");
  for (bool removeSpaces : {false, true}) {
    SCOPED_TRACE(removeSpaces);
    MakeQuotePrefix("Olli Rantanen", entry::kQuoteIndented);
    {
      platform::File out(file, "wb");
      entry::WriteQuote(out, removeSpaces, false);
    }
    // The paragraph came as one 79-column line and one of its rest, re-flowed into the quote.
    const std::string all = "This paragraph runs on and on " + Words(12);
    const std::string first = all.substr(0, all.rfind(' ', 73));
    EXPECT_EQ(SplitCrLf(testsupport::ReadBytes(file)),
              (Lines{" OR> Hello Demo,", "", " OR> " + first, " OR> " + all.substr(first.size() + 1),
                     " OR>> quoted before", removeSpaces ? " OR> indented" : " OR>   indented", " OR> -!- Tosser",
                     removeSpaces ? " OR> ! Origin: Lighthouse (2:201/7)" : " OR>  ! Origin: Lighthouse (2:201/7)", ""}));
    // The reader gets its text back as it was.
    EXPECT_EQ(config::Cfg().justifyMode, 1);
    EXPECT_EQ(model::CurrentPacket()->message.textWidth, 40u);
    EXPECT_EQ(model::CurrentPacket()->message.lineCount, readerLines);
  }
}
