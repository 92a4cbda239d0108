// The keyword search, the personal-mail scan and the reply-marked list: the text comparison, the option
// letters, the index records, and the searches run from the area list and the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "model/openpacket.h"
#include "reader/arealist.h"
#include "reader/search.h"
#include "reader/searchtext.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using reader::FindInText;
using testsupport::BwMsg;
using testsupport::ReaderTest;
namespace scan = ui::scan;

TEST(FindInTextTest, Cases) {
  const struct {
    const char* string;
    const char* text;
    bool ignoreCase, wholeWord;
    int found;
  } cases[] = {
      {"cat", "the cat sat", true, false, 4},
      {"CAT", "the cat sat", true, false, 4},
      {"Cat", "the cat sat", false, false, -1},  // the case option
      {"cat", "concatenate", true, false, 3},
      {"cat", "concatenate", true, true, -1},  // whole words
      {"cat", "(cat)", true, true, 1},
      {"cat",
       "\x82"
       "cat",
       true, true, -1},  // a letter above 126 is a word character
      {"cat", "cat\x82 cat", true, true, 5},
      {"aab", "aaab", true, false, 1},  // a partial match that fails starts again one on
      {"abab", "ababab", true, false, 0},
      {"ana", "banana", true, false, 1},
      {"", "anything", true, false, -1},  // an empty string finds nothing
      {"x", "", true, false, -1},
      {"cat", "cat", true, true, 0},
      {"hello world", "say hello world!", true, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.string) + " in " + c.text);
    EXPECT_EQ(FindInText(c.string, c.text, c.ignoreCase, c.wholeWord), c.found);
  }
}

TEST(SearchPatternTest, OptionLettersInAnyOrderAndCase) {
  const reader::SearchPattern p = reader::MakePattern("x", "s!tf@");
  EXPECT_TRUE(p.wholeWord);
  EXPECT_FALSE(p.ignoreCase);
  EXPECT_FALSE(p.from);
  EXPECT_FALSE(p.to);
  EXPECT_FALSE(p.subject);
  EXPECT_TRUE(p.body);
  const reader::SearchPattern x = reader::MakePattern("x", "X");
  EXPECT_TRUE(x.from && x.to && x.subject && x.ignoreCase && !x.wholeWord);
  EXPECT_FALSE(x.body);
}

// Lines handed to the matcher as a message text would be.
class Lines : public reader::SearchText {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool Load() override {
    ++loads;
    return loadable;
  }
  uint32_t LineCount() override { return uint32_t(lines_.size()); }
  std::string_view Line(uint32_t n) override { return lines_[n - 1]; }
  int loads = 0;
  bool loadable = true;

 private:
  std::vector<std::string> lines_;
};

bool Matches(const char* string, const char* options, std::vector<std::string> lines,
             reader::MessageFields fields = {"Sender", "Addressee", "Subject"}) {
  Lines text(std::move(lines));
  bool failed = false;
  return reader::MessageMatches({reader::MakePattern(string, options)}, fields, text, failed);
}

TEST(MessageMatchesTest, FieldsTextAndLinesThatGoOn) {
  // A string ending in a blank matches a line ending in its word, whatever the next line holds.
  EXPECT_TRUE(Matches("hello ", "", {"he said hello", "zzz"}));
  EXPECT_TRUE(Matches("hello world", "", {"he said hello", "world peace"}));
  EXPECT_FALSE(Matches("hello world", "", {"he said hello", "  world peace"}));
  EXPECT_TRUE(Matches("a b c", "!", {"x a", "b", "c y"}));
  EXPECT_FALSE(Matches("hello wor", "!", {"hello", "world"}));
  // F, T and S together search only the text; X alone only the header fields.
  EXPECT_FALSE(Matches("Sender", "FTS", {"nothing"}));
  EXPECT_TRUE(Matches("nothing", "FTS", {"nothing"}));
  EXPECT_TRUE(Matches("Subject", "X", {"nothing"}));
  EXPECT_FALSE(Matches("nothing", "X", {"nothing"}));
}

TEST(MessageMatchesTest, TheTextIsLoadedOnlyWhenNeeded) {
  Lines text({"body"});
  bool failed = false;
  EXPECT_TRUE(reader::MessageMatches({reader::MakePattern("Subject", "")}, {"a", "b", "Subject"}, text, failed));
  EXPECT_EQ(text.loads, 0);
  text.loadable = false;
  EXPECT_FALSE(reader::MessageMatches({reader::MakePattern("body", "")}, {"a", "b", "c"}, text, failed));
  EXPECT_TRUE(failed);
}

class SearchTest : public ReaderTest {
 protected:
  // Two areas: "1" with five messages, "2" with three.
  builders::BwPacket TwoAreas() {
    builders::BwPacket p;
    p.loginName = "Demo User";
    builders::BwArea a{"1", "MAIN", "Main Board", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
    a.messages = {BwMsg("Anna", "Demo User", "Hi", "Hello there\n"), BwMsg("Bert", "All", "News", "Othello plays\n"),
                  BwMsg("Cara", "Demo User", "Again", "Nothing here\n"), BwMsg("Dan", "All", "hello", "text\n"),
                  BwMsg("Eve", "Demo User", "Last", "Say hello.\n")};
    builders::BwArea b{"2", "SIDE", "Side Board", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
    b.messages = {BwMsg("Finn", "All", "Other", "HELLO again\n"), BwMsg("Gus", "Demo User", "Sub", "hellos\n"),
                  BwMsg("Hal", "All", "Bye", "Good bye\n")};
    p.areas = {a, b};
    return p;
  }
  bool RunAreaList() {
    try {
      reader::AreaList();
      return true;
    } catch (const platform::KeysExhausted&) {
      return false;
    }
  }
  // Types the first search string and its options into the open dialog and starts the search.
  // The text was on a screen the user saw, the last one included.
  bool Saw(const std::string& text) {
    return console().SawText(text) || console().Dump().find(text) != std::string::npos;
  }
  void TypeSearch(const std::string& string, const std::string& options) {
    Keys(string);
    Key(ui::kTab);
    Keys(options);
    Ext(scan::F10);
  }
};

TEST_F(SearchTest, WholePacketSearchFindsWholeWordsAcrossAreasAndHighlightsThem) {
  OpenCurrent(TwoAreas());
  config::SetColour(config::ColourEntry::ReaderSearchHit, 0x4E);
  console().RecordScreens(true);
  Key('K');
  TypeSearch("Hello", "!");
  // The reader on the hits: Anna (text), Dan (subject), Eve (text), Finn (text in area 2).
  for (int i = 0; i < 3; ++i) Ext(scan::Right);
  EXPECT_FALSE(RunAreaList());
  for (const char* from : {"Anna", "Dan", "Eve", "Finn"}) EXPECT_TRUE(Saw(from)) << from;
  for (const std::string from : {"Bert", "Cara", "Gus", "Hal"}) EXPECT_FALSE(console().SawText(from + " ")) << from;
  // The last shown message (Finn) has its hit in the hit colour.
  const uint8_t hit = config::GetColour(config::ColourEntry::ReaderSearchHit);
  bool coloured = false;
  for (int y = 7; y < 25 && !coloured; ++y)
    if (Shown(y).find("HELLO again") != std::string::npos)
      coloured =
          ShownAttr(int(Shown(y).find("HELLO")) + 1, y) == hit && ShownAttr(int(Shown(y).find("again")) + 1, y) != hit;
  EXPECT_TRUE(coloured) << console().Dump(true);
}

TEST_F(SearchTest, ASearchWithoutHitsShowsTheNoticeAndLeavesNoIndexFile) {
  OpenCurrent(TwoAreas());
  console().RecordScreens(true);
  Key('K');
  TypeSearch("zebra", "");
  Key(ui::kEsc);  // the notice
  EXPECT_FALSE(RunAreaList());
  EXPECT_TRUE(console().SawText(config::GetLanguageText(273)));
  EXPECT_FALSE(std::filesystem::exists(Work(reader::kFindIndexName)));
}

TEST_F(SearchTest, SearchInsideAnAreaFromTheCurrentMessageHidesTheOthers) {
  OpenCurrent(TwoAreas());
  for (int i = 0; i < 4; ++i) Ext(scan::Right);  // to message 5
  Ext(scan::AltF);
  Ext(scan::AltC);  // from the current message on
  TypeSearch("hello", "");
  EXPECT_FALSE(Read(1));
  EXPECT_TRUE(reader::Reader().searchMode);
  for (uint32_t m = 1; m <= 4; ++m) EXPECT_TRUE(Flags("1", m) & model::kMsgFiltered) << m;
  EXPECT_FALSE(Flags("1", 5) & model::kMsgFiltered);
}

TEST_F(SearchTest, SearchInsideAnAreaWalksOnlyTheMatches) {
  OpenCurrent(TwoAreas());
  console().RecordScreens(true);
  Ext(scan::AltF);
  TypeSearch("hello", "!");
  Ext(scan::Right);
  EXPECT_FALSE(Read(1));
  // Messages 1, 4 and 5 match; from the first the next one shown is 4.
  EXPECT_EQ(reader::Reader().messageNumber, 4u);
  EXPECT_TRUE(Flags("1", 2) & model::kMsgFiltered);
  EXPECT_TRUE(Flags("1", 3) & model::kMsgFiltered);
}

TEST_F(SearchTest, PersonalScanReadsAllOrOnlyTheUnreadOnes) {
  OpenCurrent(TwoAreas());
  SetFlags("1", 1, model::kMsgPersonal | model::kMsgRead);
  SetFlags("1", 3, model::kMsgPersonal);
  SetFlags("1", 5, model::kMsgPersonal);
  SetFlags("2", 2, model::kMsgPersonal | model::kMsgRead);
  console().RecordScreens(true);
  Ext(scan::AltP);
  Ext(scan::Down);  // the unread ones
  Key(ui::kEnter);
  Ext(scan::Right);
  Ext(scan::Right);
  EXPECT_FALSE(RunAreaList());
  EXPECT_TRUE(model::PacketState().personalScanDone);
  EXPECT_TRUE(console().SawText(config::FormatLanguageText(90, 4u)));
  EXPECT_TRUE(console().SawText(config::FormatLanguageText(91, 2u)));
  EXPECT_EQ(reader::Reader().view, reader::kPersonalView);
  EXPECT_EQ(reader::Reader().count, 2u);
  EXPECT_TRUE(console().SawText("Cara"));
  EXPECT_TRUE(Saw("Eve"));
  EXPECT_FALSE(console().SawText("Gus"));
}

TEST_F(SearchTest, PersonalScanWithoutPersonalMailOpensNothing) {
  OpenCurrent(TwoAreas());
  for (uint32_t m = 1; m <= 5; ++m) SetFlags("1", m, 0);
  for (uint32_t m = 1; m <= 3; ++m) SetFlags("2", m, 0);
  console().RecordScreens(true);
  Ext(scan::AltP);
  Key(' ');
  EXPECT_FALSE(RunAreaList());
  EXPECT_TRUE(console().SawText(config::GetLanguageText(88)));
  EXPECT_FALSE(reader::Reader().running);
  EXPECT_FALSE(std::filesystem::exists(Work(reader::kPersonalIndexName)));
}

TEST_F(SearchTest, TheAutomaticPersonalScanRunsOncePerPacket) {
  config::PreferenceRecord r = config::BuiltInPreferences();
  r.readFlags = uint16_t(r.readFlags | config::kPrefPersonalScan);
  config::SavePreferences(1, "", "", r);
  config::ResetPreferences();
  OpenCurrent(TwoAreas());
  console().RecordScreens(true);
  Key(ui::kEsc);  // the choice window: cancel
  Key(ui::kEsc);  // the area list
  EXPECT_TRUE(RunAreaList());
  EXPECT_TRUE(console().SawText(config::GetLanguageText(89)));
  console().RecordScreens(false);
  console().RecordScreens(true);
  Key(ui::kEsc);  // straight out of the list
  EXPECT_TRUE(RunAreaList());
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(SearchTest, ReplyMarkedListReadsTheMarkedMessages) {
  OpenCurrent(TwoAreas());
  SetFlags("1", 2, model::kMarkReply);
  SetFlags("2", 3, model::kMarkReply);
  console().RecordScreens(true);
  Ext(scan::AltR);
  Ext(scan::Right);
  EXPECT_FALSE(RunAreaList());
  EXPECT_EQ(reader::Reader().view, reader::kReplyMarkedView);
  EXPECT_EQ(reader::Reader().count, 2u);
  EXPECT_TRUE(console().SawText("Bert"));
  EXPECT_TRUE(Saw("Hal"));
}

TEST_F(SearchTest, ADamagedTextLengthIsReadOnlyAsFarAsTheFileGoes) {
  builders::BwPacket p = TwoAreas();
  p.areas[0].messages[1].textLength = 0x7FFFFFFF;
  OpenCurrent(p);
  std::vector<uint32_t> hits;
  reader::SearchAllAreas(Current(), 1, {reader::MakePattern("hello", "!")}, [&hits](uint32_t area, uint32_t m) {
    hits.push_back(area * 10 + m);
    return true;
  });
  // Message 2 runs into the texts after it, which hold the word: it counts, and nothing breaks.
  EXPECT_EQ(hits.front(), 11u);
  EXPECT_EQ(hits.back(), 21u);
}

TEST_F(SearchTest, IndexRecordsAreWrittenAndReadWhole) {
  ASSERT_TRUE(reader::CreateIndexFile(reader::kFindIndexName));
  reader::IndexRecord record{};
  record.area = 7;
  record.message = 0x01020304;
  record.unread = 1;
  platform::SetFieldText(record.header.from, "Somebody");
  ASSERT_TRUE(reader::AppendIndexRecord(record));
  record.area = 8;
  ASSERT_TRUE(reader::AppendIndexRecord(record));
  ASSERT_EQ(reader::IndexRecordCount(), 2u);
  EXPECT_EQ(std::filesystem::file_size(Work(reader::kFindIndexName)), 2u * 359u);
  const std::optional<reader::IndexRecord> second = reader::ReadIndexRecord(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(uint32_t(second->area), 8u);
  EXPECT_EQ(uint32_t(second->message), 0x01020304u);
  EXPECT_EQ(second->unread, 1);
  EXPECT_EQ(platform::FieldText(second->header.from), "Somebody");
  reader::DropIndexFile();
  EXPECT_FALSE(std::filesystem::exists(Work(reader::kFindIndexName)));
}

}  // namespace
