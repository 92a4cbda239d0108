// Blue Wave messages: headers through the record window, the header getters, texts, and the changes the
// purge of deleted messages makes (text pointers, removal), and the raw text for the ANSI viewer.
#include <cstring>
#include <filesystem>

#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwPacket;
using testsupport::BlueWaveTest;
using testsupport::BwMsg;
using testsupport::ReadBytes;
using testsupport::SampleBwPacket;

// One area of count messages, "Subject n" from "Sender n", then an area of ten.
BwPacket ManyMessages(int count) {
  BwPacket p;
  builders::BwArea big{"1", "BIG", "Big Area", builders::kBwAreaActive, 0, {}};
  for (int n = 1; n <= count; ++n)
    big.messages.push_back(BwMsg("Sender " + std::to_string(n), "All", "Subject " + std::to_string(n),
                                 "Text of message " + std::to_string(n) + "\n"));
  builders::BwArea next{"2", "NEXT", "Next Area", builders::kBwAreaActive, 0, {}};
  for (int n = 1; n <= 10; ++n) next.messages.push_back(BwMsg("Next " + std::to_string(n), "All", "N", "x\n"));
  p.areas = {big, next};
  return p;
}

std::vector<std::string> TextLines(model::MailPacket& packet) {
  std::vector<std::string> lines;
  char buffer[256];
  for (uint32_t i = 1; i <= packet.message.lineCount; ++i) lines.push_back(packet.GetTextLine(buffer, i));
  return lines;
}

TEST_F(BlueWaveTest, SelectMessageFillsTheHeaderFromTheRecord) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  model::CurrentHeader().area = 7;
  ASSERT_TRUE(packet->SelectMessage(1));
  const model::MessageHeader& h = model::CurrentHeader();
  EXPECT_EQ(h.number, 101u);
  EXPECT_STREQ(h.from, "Marta Lindqvist");
  EXPECT_STREQ(h.to, "Demo User");
  EXPECT_STREQ(h.subject, "Welcome");
  EXPECT_STREQ(h.dateText, "10 Mar 24 09:15:00");
  EXPECT_EQ(h.replyTo, 0u);
  EXPECT_EQ(h.nextReply, 103u);
  EXPECT_EQ(h.textOffset, 0u);
  EXPECT_EQ(h.textLength, uint32_t(std::strlen(" Hello Demo User,\rwelcome!\r")));
  EXPECT_EQ(h.messageFlags, model::kMessagePrivate);
  EXPECT_EQ(h.origZone, 2u);
  EXPECT_EQ(h.origNet, 201u);
  EXPECT_EQ(h.origNode, 7u);
  EXPECT_EQ(h.area, 7);  // the format leaves it alone
  EXPECT_EQ(packet->selection.textOffset, h.textOffset);
  EXPECT_EQ(packet->selection.textLength, h.textLength);

  ASSERT_TRUE(packet->SelectMessage(3));
  EXPECT_EQ(model::CurrentHeader().number, 3u);  // the builder numbers unnumbered messages by place
  EXPECT_EQ(model::CurrentHeader().replyTo, 102u);
  EXPECT_EQ(model::CurrentHeader().messageFlags, 0);
  EXPECT_EQ(packet->selection.textOffset, uint32_t(std::strlen(" Hello Demo User,\rwelcome!\r Down on Saturday.\r")));
}

// Some boards write their texts without the leading blank: a text that does not start with one is whole.
TEST_F(BlueWaveTest, TextsSkipTheLeadingBlankOrAreWholeWithoutIt) {
  BwPacket p = SampleBwPacket();
  p.areas[0].messages[1].leadingBlank = false;
  p.areas[0].messages[2].leadingBlank = false;
  p.areas[0].messages[2].text = "  Indented.\nThanks.\n";
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), (std::vector<std::string>{"Hello Demo User,", "welcome!"}));
  ASSERT_TRUE(packet->SelectMessage(2));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), std::vector<std::string>{"Down on Saturday."});
  // A text that starts with blanks of its own loses only the first of them.
  ASSERT_TRUE(packet->SelectMessage(3));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), (std::vector<std::string>{" Indented.", "Thanks."}));
  ASSERT_TRUE(packet->SelectArea("3"));
  ASSERT_TRUE(packet->SelectMessage(1));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), std::vector<std::string>{"How do I read records?"});
}

TEST_F(BlueWaveTest, BoardsOfOtherHabitsReadLikeTheRest) {
  ASSERT_EQ(Open(testsupport::QuirkyBwPacket()), model::kOpenOk);
  EXPECT_EQ(packet->IndexWindowState().count, 3u);
  // The area the .MIX gives 0 messages is an empty area like any other.
  EXPECT_EQ(packet->GetMessageCount("2"), 0u);
  EXPECT_EQ(packet->GetUnreadCount("2"), 0u);
  EXPECT_EQ(packet->GetMessageCount("3"), 2u);
  EXPECT_EQ(packet->GetPersonalCount("3"), 1u);

  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_STREQ(model::CurrentHeader().dateText, "24-Dec-2026 16:19");
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), (std::vector<std::string>{"Hello Demo User,", "welcome!"}));
  EXPECT_EQ(packet->GetMessageFlags(1), model::kMsgPersonal);
  ASSERT_TRUE(packet->SelectArea("3"));
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_STREQ(model::CurrentHeader().from, "Anna Virtanen");
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), std::vector<std::string>{"Byte by byte."});
  EXPECT_EQ(packet->GetMessageFlags(2), model::kMsgPersonal);
}

// Reading on past either end of the window moves it by a whole window, so that walking an area reads each
// record once; a jump elsewhere centres the window on the message.
TEST_F(BlueWaveTest, RecordWindowHoldsSixtyFourRecordsAroundTheMessage) {
  ASSERT_EQ(Open(ManyMessages(200)), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  struct Case {
    uint32_t n, first, last;
  } cases[] = {{1, 1, 64},     {31, 1, 64},     {64, 1, 64},     {65, 65, 128},   {100, 65, 128}, {96, 65, 128},
               {150, 118, 181}, {200, 168, 210},  // the window runs on into the next area's records
               {167, 104, 167}, {40, 8, 71},      {7, 1, 64}};
  for (const Case& c : cases) {
    ASSERT_TRUE(packet->SelectMessage(c.n));
    EXPECT_EQ(BlueWave().recordCacheFirst, c.first) << c.n;
    EXPECT_EQ(BlueWave().recordCacheLast, c.last) << c.n;
    EXPECT_EQ(std::string(model::CurrentHeader().subject), "Subject " + std::to_string(c.n));
  }
  for (uint32_t n = 200; n >= 1; --n) {
    ASSERT_TRUE(packet->SelectMessage(n));
    ASSERT_EQ(std::string(model::CurrentHeader().from), "Sender " + std::to_string(n));
  }
  ASSERT_TRUE(packet->SelectArea("2"));
  EXPECT_EQ(BlueWave().recordCacheFirst, 65535u);  // a new area starts with an empty window
  ASSERT_TRUE(packet->SelectMessage(10));
  EXPECT_STREQ(model::CurrentHeader().from, "Next 10");
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), std::vector<std::string>{"x"});
}

TEST_F(BlueWaveTest, GettersReadOneRecordWithoutSelecting) {
  BwPacket p = ManyMessages(100);
  p.areas[0].messages[49].to = "Somebody";
  p.areas[0].messages[49].number = 4242;
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(3));

  EXPECT_EQ(packet->GetMessageNumber(50), 4242u);
  EXPECT_EQ(BlueWave().recordCacheFirst, 50u);
  EXPECT_EQ(BlueWave().recordCacheLast, 50u);
  EXPECT_STREQ(packet->GetMessageFrom(50), "Sender 50");
  EXPECT_STREQ(packet->GetMessageTo(50), "Somebody");
  EXPECT_STREQ(packet->GetMessageSubject(49), "Subject 49");
  EXPECT_EQ(model::CurrentHeader().number, 49u);          // the getter's message number ...
  EXPECT_STREQ(model::CurrentHeader().from, "Sender 3");  // ... but still the selected message
  EXPECT_EQ(packet->GetMessageNumber(500), 0u);           // past the .FTI
  EXPECT_STREQ(packet->GetMessageFrom(500), "");

  // With the reader's header table the getters answer from it.
  auto& table = model::HeaderTable();
  table.Reset(100);
  model::MessageHeader entry{};
  platform::SetFieldText(entry.from, "From Table");
  platform::SetFieldText(entry.to, "Table To");
  platform::SetFieldText(entry.subject, "Table Subject");
  entry.number = 77;
  table.Set(50, entry);
  table.valid = true;
  EXPECT_EQ(packet->GetMessageNumber(50), 77u);
  EXPECT_STREQ(packet->GetMessageFrom(50), "From Table");
  EXPECT_STREQ(packet->GetMessageSubject(50), "Table Subject");
  EXPECT_STREQ(packet->GetMessageTo(50), "Table To");
  ASSERT_TRUE(packet->SelectMessage(50));
  EXPECT_STREQ(model::CurrentHeader().to, "Table To");
  table = model::HeaderTableState{};
}

TEST_F(BlueWaveTest, ReStrippingInTheListAndTheSelectedMessage) {
  struct Case {
    const char* subject;
    bool strip;
    const char* inList;
    const char* selected;
  } cases[] = {
      {"Re: Hello", true, "Hello", "Hello"},
      {"RE:Hello", true, "Hello", "Hello"},
      {"re: Hello", true, "re: Hello", "Hello"},  // the list knows "RE:" only with an upper-case R
      {"rE: Hello", true, "rE: Hello", "Hello"},
      {"Reply", true, "Reply", "Reply"},
      {"RE", true, "RE", "RE"},
      {"Re: Hello", false, "Re: Hello", "Re: Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subject << " strip " << c.strip);
    SetStripRe(c.strip);
    BwPacket p = SampleBwPacket();
    p.areas[0].messages[1].subject = c.subject;
    std::filesystem::remove(Work("MYBBS.xti"));
    ASSERT_EQ(Open(p), model::kOpenOk);
    ASSERT_TRUE(packet->SelectArea("1"));
    EXPECT_STREQ(packet->GetMessageSubject(2), c.inList);
    ASSERT_TRUE(packet->SelectMessage(2));
    EXPECT_STREQ(model::CurrentHeader().subject, c.selected);
    packet->Close();
    // The packet itself keeps the subject as the host wrote it.
    std::string fti = ReadBytes(Work("MYBBS.FTI"));
    EXPECT_EQ(std::string(fti.c_str() + 186 + 72), c.subject);
  }
}

TEST_F(BlueWaveTest, StoreTextPointerRewritesOnlyTheOffset) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  const std::string before = ReadBytes(Work("MYBBS.FTI"));
  ASSERT_TRUE(packet->SelectArea("3"));
  ASSERT_TRUE(packet->GetMessageSubject(2));  // the window then holds just message 2
  model::CurrentHeader().textOffset = 0x01020304;
  packet->StoreTextPointer(2);
  std::string after = ReadBytes(Work("MYBBS.FTI"));
  ASSERT_EQ(after.size(), before.size());
  const size_t at = 4 * 186 + 170;  // message 2 of the third area is the fifth record
  EXPECT_EQ(after.substr(at, 4), std::string("\x04\x03\x02\x01", 4));
  after.replace(at, 4, before.substr(at, 4));
  EXPECT_EQ(after, before);
}

TEST_F(BlueWaveTest, RemoveMessageTakesTextAndRecordOut) {
  ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
  // The last text of the .DAT and the last record have nothing after them to move.
  ASSERT_TRUE(packet->SelectArea("3"));
  ASSERT_TRUE(packet->SelectMessage(2));
  const uint32_t lastOffset = packet->selection.textOffset;
  packet->RemoveMessage(2);
  EXPECT_EQ(platform::FileSize(Work("MYBBS.DAT")), int64_t(lastOffset));
  EXPECT_EQ(platform::FileSize(Work("MYBBS.FTI")), 4 * 186);

  const std::string dat = ReadBytes(Work("MYBBS.DAT"));
  const std::string fti = ReadBytes(Work("MYBBS.FTI"));
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  const uint32_t offset = packet->selection.textOffset, length = packet->selection.textLength;
  packet->RemoveMessage(2);
  EXPECT_EQ(BlueWave().recordCacheFirst, 65535u);
  EXPECT_EQ(ReadBytes(Work("MYBBS.DAT")), dat.substr(0, offset) + dat.substr(offset + length));
  EXPECT_EQ(ReadBytes(Work("MYBBS.FTI")), fti.substr(0, 186) + fti.substr(2 * 186));

  // What the purge does next: the following text moved down by the removed length.
  ASSERT_TRUE(packet->SelectMessage(2));
  EXPECT_STREQ(model::CurrentHeader().from, "Anna Virtanen");
  model::CurrentHeader().textOffset = model::CurrentHeader().textOffset - length;
  packet->StoreTextPointer(2);
  ASSERT_TRUE(packet->SelectMessage(2));
  ASSERT_TRUE(packet->LoadText());
  EXPECT_EQ(TextLines(*packet), std::vector<std::string>{"Thanks."});
}

TEST_F(BlueWaveTest, WriteAnsiFileCopiesTheRawTextAfterTheBlank) {
  BwPacket p = SampleBwPacket();
  std::string ansi = "\x1b[1;33mYellow\x1b[0m\n";
  for (int i = 0; i < 400; ++i) ansi += "\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + "\n";
  p.areas[0].messages[1].text = ansi;
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  auto path = packet->WriteAnsiFile();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, Work("TMP_ANSI."));
  std::string want = ansi;
  for (char& c : want)
    if (c == '\n') c = '\r';
  EXPECT_EQ(ReadBytes(*path), want);  // nothing of the next message's text

  // A text written without the blank is copied whole.
  packet->Close();
  p.areas[0].messages[1].leadingBlank = false;
  std::filesystem::remove(Work("MYBBS.xti"));
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));
  path = packet->WriteAnsiFile();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(ReadBytes(*path), want);

  platform::SetFieldText(config::Cfg().workDir, tmp.dir() + "missing/");
  EXPECT_FALSE(packet->WriteAnsiFile().has_value());
}

}  // namespace
