// The QWK reply side: the reply file built from the reply store block by block, names upper-cased for
// boards that want it, a reply file from an earlier opening taken back with its dates, area changes sent
// as "ADD" and "DROP" messages, damaged reply files, and the reply packet that closing packs.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "model/areachanges.h"
#include "model/replies.h"
#include "packets/closing.h"
#include "packets/offlineconfig.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/packet_home.h"
#include "tests/support/qwk_fixture.h"
#include "ui/input.h"

namespace fs = std::filesystem;
using testsupport::QwkMsg;
using testsupport::ReadBytes;
using testsupport::SampleQwkPacket;
using testsupport::WriteBytes;

namespace {

constexpr size_t kBlock = 128;
const std::string kE3(1, char(0xE3));

// Program seconds of a local date and time.
int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return platform::FromBreakDown(tm);
}

// The blocks are written here field by field at their offsets, apart from the program's record layout.
void Put(std::string& block, size_t offset, size_t width, const std::string& text) {
  block.replace(offset, width, (text + std::string(width, ' ')).substr(0, width));
}

struct Head {
  char status = ' ';
  std::string number, date, time, to, from, subject, reference, count;
  uint16_t conference = 0;
  uint8_t active = 0xE1;
};

std::string HeaderBlock(const Head& h) {
  std::string b(kBlock, ' ');
  b[0] = h.status;
  Put(b, 1, 7, h.number);
  Put(b, 8, 8, h.date);
  Put(b, 16, 5, h.time);
  Put(b, 21, 25, h.to);
  Put(b, 46, 25, h.from);
  Put(b, 71, 25, h.subject);
  Put(b, 108, 8, h.reference);
  Put(b, 116, 6, h.count);
  b[122] = char(h.active);
  b[123] = char(h.conference & 0xFF);
  b[124] = char(h.conference >> 8);
  return b;
}

// A header as doors and this program write them, in conference c with count blocks.
std::string Header(uint16_t c, const std::string& count, const std::string& subject = "Subject") {
  return HeaderBlock({'*', std::to_string(c), "03-05-24", "14:07", "SOMEONE", "DEMO USER", subject, "0", count, c});
}

// QWK text (lines ended by 0xE3) padded with blanks to whole blocks.
std::string TextBlocks(std::string text) {
  text.resize((text.size() + kBlock - 1) / kBlock * kBlock, ' ');
  return text;
}

std::string IdBlock(const std::string& id) { return (id + std::string(kBlock, ' ')).substr(0, kBlock); }

std::string Block(const std::string& file, size_t i) { return file.substr(i * kBlock, kBlock); }

// Block by block, so that a failure names the block.
void ExpectSameBlocks(const std::string& actual, const std::string& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i * kBlock < std::min(actual.size(), expected.size()); ++i)
    EXPECT_EQ(Block(actual, i), Block(expected, i)) << "block " << i + 1;
}

struct Reply {
  std::string area, from, to, subject, text;
  uint32_t replyTo = 0;
  bool isPrivate = false;
  int64_t when = 0;
};

// Stores a reply as message entry does: its text file first, then the record, at the reply's time.
void StoreReply(model::MailPacket& packet, const std::string& replyDir, const Reply& r) {
  const std::string name = model::ReplyTextFileName(model::FirstFreeReplyNumber());
  WriteBytes(replyDir + name, r.text);
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h = model::ReplyHeader{};
  h.areaTag = r.area;
  h.from = r.from;
  h.to = r.to;
  h.subject = r.subject;
  h.replyTo = r.replyTo;
  h.replyStatus = r.isPrivate ? model::kReplyPrivate : 0;
  h.fileName = name;
  platform::SetFakeClock(r.when);
  packet.AddReply();
}

class QwkRepliesTest : public testsupport::QwkTest {
 protected:
  void SetUp() override {
    QwkTest::SetUp();
    reply = tmp.dir() + "reply/";
    fs::create_directories(reply);
    platform::SetFieldText(config::Cfg().replyWorkDir, reply);
    config::Cfg().packetFlags = uint16_t(config::Cfg().packetFlags & ~config::kQwkAlwaysMixedCase);
    model::CurrentReplyHeader() = model::ReplyHeader{};
  }
  void TearDown() override {
    model::AreaChanges().Close();
    QwkTest::TearDown();
  }

  // Opens the packet as the packet manager does: Open, then LoadReplies.
  void OpenWithReplies(const builders::QwkPacket& p) {
    ASSERT_EQ(Open(p), model::kOpenOk);
    packet->LoadReplies();
    ASSERT_TRUE(packet->replies.fileOpen);
  }
  void Store(const Reply& r) { StoreReply(*packet, reply, r); }
  std::string ReplyFile() const { return ReadBytes(reply + "MYQWK.MSG"); }
  model::StoredReply Stored(uint32_t r) {
    model::StoredReply record{};
    EXPECT_TRUE(packet->ReadStoredReply(r, record)) << "reply " << r;
    return record;
  }
  std::string StoredText(uint32_t r) { return ReadBytes(reply + platform::FieldText(Stored(r).fileName)); }
  std::vector<std::string> ReplyDirFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(reply)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string reply;
};

const std::string kExact(127, 'x');  // with its line end exactly one block
std::string LongText() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "Line " + std::to_string(i) + " of a longer reply\r\n";
  return text;
}
std::string AsQwk(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') out += kE3;
    else if (text[i] != '\n') out += text[i];
  return out;
}

TEST_F(QwkRepliesTest, ReplyFileIsTheIdBlockThenEachReplysHeaderAndTextBlocks) {
  OpenWithReplies(SampleQwkPacket());
  Store({"0", "Demo User", "Marta Lindqvist", "Re: Welcome", "Thanks!\r\nSee you.\r\n", 101, true,
         At(2024, 3, 5, 14, 7, 9)});
  Store({"1000", "Demo User", "All", "A subject longer than the field", kExact + "\r\n", 0, false,
         At(2024, 12, 31, 23, 59)});
  Store({"1000", "Demo User", "Peter Holm", "Re: Offline Readers FAQ", LongText() + "\r\nEnd\r\n", 105, false,
         At(2025, 1, 2, 3, 4)});
  Store({"0", "Demo User", "All", "Empty", "", 0, false, At(2025, 1, 2, 3, 5)});
  ASSERT_EQ(packet->replies.count, 4u);
  packet->SaveReplies();
  EXPECT_FALSE(packet->replies.fileOpen);

  std::string expected = IdBlock("MYQWK");
  expected += HeaderBlock({'*', "0", "03-05-24", "14:07", "MARTA LINDQVIST", "DEMO USER", "Re: Welcome", "101", "2", 0});
  expected += TextBlocks("Thanks!" + kE3 + "See you." + kE3);
  // A text that fills its last block exactly gets no block of blanks after it.
  expected += HeaderBlock(
      {' ', "1000", "12-31-24", "23:59", "ALL", "DEMO USER", "A subject longer than the", "0", "2", 1000});
  expected += kExact + kE3;
  const std::string longText = AsQwk(LongText()) + kE3 + "End" + kE3;
  ASSERT_GT(longText.size(), 4 * kBlock);
  ASSERT_LT(longText.size(), 5 * kBlock);
  expected += HeaderBlock(
      {' ', "1000", "01-02-25", "03:04", "PETER HOLM", "DEMO USER", "Re: Offline Readers FAQ", "105", "6", 1000});
  expected += TextBlocks(longText);
  expected += HeaderBlock({' ', "0", "01-02-25", "03:05", "ALL", "DEMO USER", "Empty", "0", "1", 0});
  ExpectSameBlocks(ReplyFile(), expected);

  // The fields doors look at, once more by offset.
  const std::string file = ReplyFile();
  ASSERT_GE(file.size(), 4 * kBlock);
  EXPECT_EQ(file.substr(128 + 116, 6), "2     ");
  EXPECT_EQ(uint8_t(file[128 + 122]), 0xE1);
  EXPECT_EQ(uint8_t(file[3 * 128 + 123]), 1000 & 0xFF);
  EXPECT_EQ(uint8_t(file[3 * 128 + 124]), 1000 >> 8);

  // What went into the reply file is gone from the store.
  EXPECT_EQ(ReplyDirFiles(), std::vector<std::string>{"MYQWK.MSG"});
}

// A reply the user set aside travels marked inactive, which doors do not post, and comes back set aside.
TEST_F(QwkRepliesTest, ReplySetAsideGoesOutInactiveAndComesBackSetAside) {
  OpenWithReplies(SampleQwkPacket());
  Store({"0", "Demo User", "Marta Lindqvist", "Re: Welcome", "Thanks!\r\n", 101, true, At(2024, 3, 5, 14, 7)});
  Store({"1000", "Demo User", "All", "Second thoughts", "Not yet.\r\n", 0, false, At(2024, 3, 5, 14, 8)});
  Store({"1000", "Demo User", "All", "Public", "Hello.\r\n", 0, false, At(2024, 3, 5, 14, 9)});
  packet->SetReplyInactive(2, true);
  packet->SaveReplies();

  const std::string file = ReplyFile();
  ASSERT_EQ(file.size(), 7 * kBlock);
  EXPECT_EQ(uint8_t(Block(file, 1)[122]), 0xE1);
  EXPECT_EQ(Block(file, 3).substr(71, 15), "Second thoughts");
  EXPECT_EQ(uint8_t(Block(file, 3)[122]), 0xE2);
  EXPECT_EQ(uint8_t(Block(file, 5)[122]), 0xE1);

  Reopen();
  OpenWithReplies(SampleQwkPacket());
  ASSERT_EQ(packet->replies.count, 3u);
  EXPECT_EQ(uint16_t(Stored(1).messageAttributes), model::kStoredPrivate | model::kStoredIsReply);
  EXPECT_EQ(uint16_t(Stored(2).messageAttributes), model::kStoredInactive);
  EXPECT_EQ(uint16_t(Stored(3).messageAttributes), 0);
  EXPECT_EQ(StoredText(2), "Not yet.\r\n");
}

TEST_F(QwkRepliesTest, NamesGoOutUpperCasedUnlessTheBoardTakesMixedCase) {
  const std::string to = "Marta Lindqvist", from = "J\x94rg \x84rlig";  // Jörg Ärlig in code page 437
  struct Case {
    const char* what;
    bool setting;      // "Mixed case in QWK msgs": Always
    bool doorAccepts;  // door.id MIXEDCASE = YES
    std::string to, from;
  };
  const Case cases[] = {
      {"board of the old kind", false, false, "MARTA LINDQVIST", "J\x99RG \x8ERLIG"},
      {"setting says always", true, false, to, from},
      {"door accepts mixed case", false, true, to, from},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config::Cfg().packetFlags = uint16_t(c.setting ? config::Cfg().packetFlags | config::kQwkAlwaysMixedCase
                                                   : config::Cfg().packetFlags & ~config::kQwkAlwaysMixedCase);
    builders::QwkPacket p = SampleQwkPacket();
    if (c.doorAccepts) p.doorId = {{"MIXEDCASE", "YES"}};
    OpenWithReplies(p);
    Store({"2", from, to, "Mixed Case Subject", "Hi\r\n", 0, true, At(2024, 3, 5, 14, 7)});
    packet->SaveReplies();
    const std::string header = Block(ReplyFile(), 1);
    EXPECT_EQ(header.substr(21, 25), (c.to + std::string(25, ' ')).substr(0, 25));
    EXPECT_EQ(header.substr(46, 25), (c.from + std::string(25, ' ')).substr(0, 25));
    EXPECT_EQ(header.substr(71, 18), "Mixed Case Subject");
    fs::remove(reply + "MYQWK.MSG");
    Reopen();
  }
}

TEST_F(QwkRepliesTest, ReplyFileOfAnEarlierOpeningComesBackWithTheSameDates) {
  OpenWithReplies(SampleQwkPacket());
  const std::vector<Reply> replies = {
      {"0", "Demo User", "Marta Lindqvist", "Re: Welcome", "Thanks!\r\n\r\nSee you.\r\n", 101, true,
       At(2024, 3, 5, 14, 7)},
      {"1000", "Demo User", "All", "Boundary", kExact + "\r\n", 0, false, At(2024, 12, 31, 23, 59)},
      {"1000", "Demo User", "Peter Holm", "Re: Offline Readers FAQ", LongText(), 105, false, At(2025, 1, 2, 3, 4)},
  };
  for (const Reply& r : replies) Store(r);
  packet->SaveReplies();
  const std::string first = ReplyFile();

  Reopen();
  OpenWithReplies(SampleQwkPacket());
  ASSERT_EQ(packet->replies.count, 3u);
  EXPECT_FALSE(fs::exists(reply + "MYQWK.MSG"));
  for (uint32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    const Reply& original = replies[r - 1];
    const model::StoredReply stored = Stored(r);
    EXPECT_EQ(uint32_t(stored.dateWritten), uint32_t(original.when));
    EXPECT_EQ(platform::FieldText(stored.areaTag), original.area);
    EXPECT_EQ(platform::FieldText(stored.from), "DEMO USER");
    EXPECT_EQ(platform::FieldText(stored.subject), original.subject);
    EXPECT_EQ(uint32_t(stored.replyTo), original.replyTo);
    EXPECT_EQ(bool(stored.messageAttributes & model::kStoredPrivate), original.isPrivate);
    EXPECT_EQ(bool(stored.messageAttributes & model::kStoredIsReply), original.replyTo != 0);
    EXPECT_EQ(platform::FieldText(stored.fileName), "00000" + std::to_string(r) + ".msg");
    EXPECT_EQ(StoredText(r), original.text);
  }
  ASSERT_TRUE(packet->ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().dateText, "05 Mar 24 14:07:00");
  EXPECT_EQ(model::CurrentReplyHeader().to, "MARTA LINDQVIST");

  // Saved again, the replies make the same reply file.
  packet->SaveReplies();
  ExpectSameBlocks(ReplyFile(), first);
}

TEST_F(QwkRepliesTest, ReplyFileOfAnotherReaderIsTakenInToo) {
  // Another reader's forms: a lower-case name, NUL padding, a right-aligned count, '+' for private, a
  // deleted reply, a text without a line end at its end.
  builders::QwkMessage a = QwkMsg(1000, "DEMO USER", "PETER HOLM", "Re: FAQ", "First line\nSecond line\n");
  a.status = '+';
  a.date = "03-10-24";
  a.time = "09:15";
  a.reference = 105;
  a.padding = '\0';
  a.countRightAligned = true;
  builders::QwkMessage b = QwkMsg(0, "DEMO USER", "ALL", "Gone", "Without a line end");
  b.active = 0xE2;
  b.date = "11-30-99";
  b.time = "23:01";
  WriteBytes(reply + "myqwk.msg", IdBlock("MYQWK") + builders::QwkMessageBlocks(a, 1000) +
                                       builders::QwkMessageBlocks(b, 0));

  OpenWithReplies(SampleQwkPacket());
  ASSERT_EQ(packet->replies.count, 2u);
  EXPECT_FALSE(fs::exists(reply + "myqwk.msg"));

  model::StoredReply first = Stored(1);
  EXPECT_EQ(platform::FieldText(first.areaTag), "1000");
  EXPECT_EQ(platform::FieldText(first.to), "PETER HOLM");
  EXPECT_EQ(uint32_t(first.dateWritten), uint32_t(At(2024, 3, 10, 9, 15)));
  EXPECT_EQ(uint32_t(first.replyTo), 105u);
  EXPECT_EQ(uint16_t(first.messageAttributes), model::kStoredPrivate | model::kStoredIsReply);
  EXPECT_EQ(uint16_t(first.areaFlags), 0x0024);  // as the conference's area record has it
  EXPECT_EQ(StoredText(1), "First line\r\nSecond line\r\n");

  model::StoredReply second = Stored(2);
  EXPECT_EQ(platform::FieldText(second.areaTag), "0");
  EXPECT_EQ(uint32_t(second.dateWritten), uint32_t(At(1999, 11, 30, 23, 1)));
  EXPECT_EQ(uint16_t(second.messageAttributes), model::kStoredInactive);
  EXPECT_EQ(StoredText(2), "Without a line end\r\n");
}

TEST_F(QwkRepliesTest, DamagedEarlierReplyFileGivesEveryTextItHolds) {
  const std::string aLine(150, 'a');
  const std::string twoBlocks(200, 'b');
  struct Case {
    const char* what;
    std::string blocks;  // after the id block
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"cut short inside a text", Header(0, "3") + TextBlocks("Hello" + kE3 + aLine + kE3).substr(0, 140),
       {"Hello\r\n" + aLine.substr(0, 134) + "\r\n"}},
      {"block count past the end", Header(0, "9") + TextBlocks("One" + kE3 + "Two" + kE3), {"One\r\nTwo\r\n"}},
      {"count too large, running into the next reply",
       Header(0, "5") + TextBlocks("First" + kE3) + Header(1000, "2") + TextBlocks("Second" + kE3),
       {"First\r\n", "Second\r\n"}},
      {"count too small: the blocks after it stay with it",
       Header(0, "2") + TextBlocks(twoBlocks + kE3) + Header(1000, "2") + TextBlocks("Next" + kE3),
       {twoBlocks + "\r\n", "Next\r\n"}},
      {"count not a number", Header(0, "??") + TextBlocks("Kept" + kE3) + Header(1000, "2") + TextBlocks("Next" + kE3),
       {"Kept\r\n", "Next\r\n"}},
      {"count of 0", Header(0, "0") + TextBlocks("Kept" + kE3) + Header(1000, "2") + TextBlocks("Next" + kE3),
       {"Kept\r\n", "Next\r\n"}},
      {"a block of blanks between replies",
       Header(0, "2") + TextBlocks("One" + kE3) + std::string(kBlock, ' ') + Header(1000, "2") +
           TextBlocks("Two" + kE3),
       {"One\r\n", "Two\r\n"}},
      {"cut short inside a header", Header(0, "2") + TextBlocks("One" + kE3) + Header(1000, "2").substr(0, 60),
       {"One\r\n", ""}},
      {"nothing after the id block", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(reply + "MYQWK.MSG", IdBlock("MYQWK") + c.blocks);
    OpenWithReplies(SampleQwkPacket());
    ASSERT_EQ(packet->replies.count, c.texts.size());
    for (uint32_t r = 1; r <= c.texts.size(); ++r) EXPECT_EQ(StoredText(r), c.texts[r - 1]) << "reply " << r;
    EXPECT_FALSE(fs::exists(reply + "MYQWK.MSG"));
    packet->CloseReplyStore();
    for (const std::string& name : ReplyDirFiles()) fs::remove(reply + name);
    Reopen();
  }

  // Shorter than its id block: nothing to take, nothing broken.
  WriteBytes(reply + "MYQWK.MSG", "MYQ");
  OpenWithReplies(SampleQwkPacket());
  EXPECT_EQ(packet->replies.count, 0u);
}

TEST_F(QwkRepliesTest, ReplyFileThatCannotBeTakenInCompletelyIsKeptInTheDataDirectory) {
  const std::string file = IdBlock("MYQWK") + Header(0, "2") + TextBlocks("One" + kE3) + Header(1000, "2") +
                           TextBlocks("Two" + kE3);
  WriteBytes(reply + "MYQWK.MSG", file);
  fs::create_directories(reply + "000002.msg");  // the second text cannot be written
  OpenWithReplies(SampleQwkPacket());
  EXPECT_EQ(packet->replies.count, 1u);
  EXPECT_FALSE(fs::exists(reply + "MYQWK.MSG"));
  EXPECT_EQ(ReadBytes(data + "MYQWK.MSG"), file);
}

TEST_F(QwkRepliesTest, ReplyFileThatCannotBeWrittenLeavesTheStoreAsItWas) {
  OpenWithReplies(SampleQwkPacket());
  Store({"0", "Demo User", "All", "Kept", "Not lost\r\n", 0, false, At(2024, 3, 5, 14, 7)});
  const std::string store = ReadBytes(reply + "MYQWK.upl");
  fs::create_directories(reply + "MYQWK.MSG/inside");  // in the way of the reply file
  packet->SaveReplies();
  EXPECT_FALSE(packet->replies.fileOpen);
  EXPECT_EQ(ReadBytes(reply + "MYQWK.upl"), store);
  EXPECT_EQ(ReadBytes(reply + "00001.MSG"), "Not lost\r\n");
}

TEST_F(QwkRepliesTest, NoRepliesLeaveNoReplyFile) {
  OpenWithReplies(SampleQwkPacket());
  packet->SaveReplies();
  EXPECT_TRUE(ReplyDirFiles().empty());
}

class QwkAreaChangesTest : public QwkRepliesTest {
 protected:
  static builders::QwkPacket DoorPacket() {
    builders::QwkPacket p = SampleQwkPacket();
    p.doorId = {{"CONTROLNAME", "QMAIL"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}};
    return p;
  }
  // One visit of the area-change screen, its marks given as (area, change).
  void MarkAreas(const std::vector<std::pair<uint32_t, uint8_t>>& marks) {
    model::AreaChangeFile& changes = model::AreaChanges();
    ASSERT_TRUE(changes.Create(packet->facts.areaCount));
    for (const auto& [area, change] : marks) changes.Set(area, change);
    packet->SaveOfflineConfig();
    changes.Close();
  }
};

TEST_F(QwkAreaChangesTest, AddsAndDropsAreMessagesToTheControlName) {
  OpenWithReplies(DoorPacket());
  ASSERT_EQ(packet->facts.canConfigureOffline, 1);
  platform::SetFakeClock(At(2024, 3, 5, 14, 7));
  model::CurrentReplyHeader().subject = "being written";
  MarkAreas({{2, model::kAreaAdd}, {4, model::kAreaDrop}});
  // A second visit adding the same area again sends it again; earlier messages stay.
  MarkAreas({{2, model::kAreaAdd}});
  EXPECT_EQ(model::CurrentReplyHeader().subject, "being written");
  ASSERT_EQ(packet->replies.count, 3u);

  const struct {
    const char* area;
    const char* subject;
    const char* file;
  } expected[] = {{"1", "ADD", "ADD.MSG"}, {"1000", "DROP", "DROP.MSG"}, {"1", "ADD", "ADD.MSG"}};
  for (uint32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(packet->ReadReply(r));
    const model::ReplyHeader& h = model::CurrentReplyHeader();
    EXPECT_EQ(h.areaTag, expected[r - 1].area);
    EXPECT_EQ(h.to, "QMAIL");
    EXPECT_EQ(h.from, "DEMO USER");
    EXPECT_EQ(h.subject, expected[r - 1].subject);
    EXPECT_EQ(h.replyStatus, model::kReplyPrivate);
    EXPECT_EQ(h.fileName, expected[r - 1].file);
  }
  EXPECT_EQ(ReadBytes(reply + "ADD.MSG"), "ADD\r\n");
  EXPECT_EQ(ReadBytes(reply + "DROP.MSG"), "DROP\r\n");

  packet->SaveReplies();
  std::string blocks = IdBlock("MYQWK");
  blocks += HeaderBlock({'*', "1", "03-05-24", "14:07", "QMAIL", "DEMO USER", "ADD", "0", "2", 1});
  blocks += TextBlocks("ADD" + kE3);
  blocks += HeaderBlock({'*', "1000", "03-05-24", "14:07", "QMAIL", "DEMO USER", "DROP", "0", "2", 1000});
  blocks += TextBlocks("DROP" + kE3);
  blocks += HeaderBlock({'*', "1", "03-05-24", "14:07", "QMAIL", "DEMO USER", "ADD", "0", "2", 1});
  blocks += TextBlocks("ADD" + kE3);
  ExpectSameBlocks(ReplyFile(), blocks);
  // The shared texts went with the last message that used them.
  EXPECT_EQ(ReplyDirFiles(), std::vector<std::string>{"MYQWK.MSG"});
}

TEST_F(QwkAreaChangesTest, AreaChangeScreenSendsWhatWasMarked) {
  OpenWithReplies(DoorPacket());
  model::CurrentPacket() = std::move(packet);
  Ext(ui::scan::Down);    // area 2, conference 1
  Ext(ui::scan::Insert);  // add
  Ext(ui::scan::End);     // area 4, conference 1000
  Ext(ui::scan::Delete);  // drop
  Key(ui::kEnter);
  packets::EditAreaChanges();
  packet = std::move(model::CurrentPacket());
  EXPECT_EQ(packet->replies.configChanged, 0);  // the changes are replies, nothing else is sent
  ASSERT_EQ(packet->replies.count, 2u);
  ASSERT_TRUE(packet->ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().areaTag, "1");
  EXPECT_EQ(model::CurrentReplyHeader().subject, "ADD");
  ASSERT_TRUE(packet->ReadReply(2));
  EXPECT_EQ(model::CurrentReplyHeader().areaTag, "1000");
  EXPECT_EQ(model::CurrentReplyHeader().subject, "DROP");
}

TEST_F(QwkAreaChangesTest, BoardWithoutAreaChangesSendsNone) {
  OpenWithReplies(SampleQwkPacket());
  model::CurrentPacket() = std::move(packet);
  console().RecordScreens(true);
  Key(' ');  // ends the notice
  packets::EditAreaChanges();
  packet = std::move(model::CurrentPacket());
  EXPECT_TRUE(console().SawText("This board does not allow offline configuration"));
  EXPECT_EQ(packet->replies.count, 0u);
}

// Closing and opening again through the packet manager, with the real zip.
class QwkReplyPacketTest : public testsupport::PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    const std::string scratch = home.file("scratch") + "/";
    fs::create_directories(scratch);
    ASSERT_TRUE(builders::ZipQwkPacket(SampleQwkPacket(), scratch, Download("MYQWK.QWK")));
  }
};

TEST_F(QwkReplyPacketTest, ClosingPacksTheReplyFileAndReopeningTakesItBack) {
  OpenAndStayInMenu("MYQWK.QWK");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().replyExtension, ".rep");
  StoreReply(*model::CurrentPacket(), ReplyWork(""),
             {"1000", "Demo User", "Peter Holm", "Re: FAQ", "Thanks!\r\n", 105, false, At(2024, 3, 5, 14, 7)});
  packets::Session().closeOptions.saveReadMarks = false;
  packets::ClosePacket();

  const std::string rep = Upload("MYQWK.rep");
  ASSERT_TRUE(fs::exists(rep));
  const std::string listing = ZipListing(rep);
  EXPECT_NE(listing.find("MYQWK.MSG"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(".upl"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("00001.MSG"), std::string::npos) << listing;
  const std::string file = testsupport::CommandOutput("unzip -p " + ShellQuoted(rep) + " MYQWK.MSG");
  std::string expected = IdBlock("MYQWK");
  expected += HeaderBlock({' ', "1000", "03-05-24", "14:07", "PETER HOLM", "DEMO USER", "Re: FAQ", "105", "2", 1000});
  expected += TextBlocks("Thanks!" + kE3);
  ExpectSameBlocks(file, expected);

  Keys("T");  // take in its replies
  OpenAndStayInMenu("MYQWK.QWK");
  ASSERT_TRUE(model::CurrentPacket());
  model::MailPacket& packet = *model::CurrentPacket();
  ASSERT_EQ(packet.replies.count, 1u);
  ASSERT_TRUE(packet.ReadReply(1));
  EXPECT_EQ(model::CurrentReplyHeader().dateText, "05 Mar 24 14:07:00");
  EXPECT_EQ(model::CurrentReplyHeader().subject, "Re: FAQ");
  EXPECT_EQ(ReadBytes(ReplyWork(model::CurrentReplyHeader().fileName)), "Thanks!\r\n");
}

}  // namespace
