// The OMEN reply side: the reply header file and reply texts built from the store byte for byte and
// taken back, the area selection file, and the board's lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/omen/lists.h"
#include "model/areachanges.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "tests/support/omen_fixture.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::SampleOmenPacket;
using testsupport::WriteBytes;

namespace {

struct Reply {
  std::string area, from, to, subject, text;
  uint32_t replyTo = 0;
  bool isPrivate = false;
};

// A reply header written field by field at the offsets the board reads.
std::string HeaderBytes(uint8_t flags, uint16_t board, uint32_t replyTo, const std::string& to,
                        const std::string& subject, const std::string& sender) {
  std::string h(150, '\0');
  h[0] = char(flags);
  h[1] = char(board & 0xFF);
  h[2] = char(board >> 8);
  h[3] = char(replyTo & 0xFF);
  h[4] = char((replyTo >> 8) & 0xFF);
  h[5] = char(to.size());
  h.replace(6, to.size(), to);
  h[41] = char(subject.size());
  h.replace(42, subject.size(), subject);
  h[121] = char(sender.size());
  h.replace(122, sender.size(), sender);
  h[144] = char((replyTo >> 16) & 0xFF);
  h[145] = char(replyTo >> 24);
  return h;
}

class OmenRepliesTest : public testsupport::OmenTest {
 protected:
  void SetUp() override {
    OmenTest::SetUp();
    model::CurrentReplyHeader() = model::ReplyHeader{};
    builders::OmenPacket p = SampleOmenPacket();
    p.boards[0].flags |= 0x20;  // board 1 takes an alias
    p.boards[2].flags |= 0x01;
    ASSERT_EQ(Open(p), model::kOpenOk);
    packet->LoadReplies();
  }
  void TearDown() override {
    model::AreaChanges().Close();
    OmenTest::TearDown();
  }
  void Store(const Reply& r) {
    const std::string name = model::ReplyTextFileName(model::FirstFreeReplyNumber());
    WriteBytes(reply + name, r.text);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.areaTag = r.area;
    h.from = r.from;
    h.to = r.to;
    h.subject = r.subject;
    h.replyTo = r.replyTo;
    h.replyStatus = r.isPrivate ? model::kReplyPrivate : 0;
    h.fileName = name;
    packet->AddReply();
  }
  std::vector<model::StoredReply> StoredRecords() {
    std::vector<model::StoredReply> out;
    for (uint32_t r = 1; r <= packet->replies.count; ++r) {
      model::StoredReply record;
      if (packet->ReadStoredReply(r, record)) out.push_back(record);
    }
    return out;
  }
  // Closes and opens the packet again, taking in what the reply work directory holds.
  void ReopenWithReplies() {
    Reopen();
    ASSERT_EQ(OpenWritten(), model::kOpenOk);
    packet->LoadReplies();
  }
};

TEST_F(OmenRepliesTest, ReplyHeaderFileByteForByteAndBack) {
  Store({"1", "Demo", "Kaisa Laine", "Re: Welcome", "Thanks!\r\n", 12340, true});
  Store({"300", "Demo User", "All", "Hello readers", "Hi all.\r\n", 70000, false});
  packet->SetReplyInactive(2, true);
  packet->SaveReplies();

  const std::string expected =
      HeaderBytes(0x01 | 0x10 | 0x20, 1, 12340, "Kaisa Laine", "Re: Welcome", "Demo") +
      // 70000 = 1 * 65536 + 4464; board 300 keeps its high byte; a set-aside reply is not active.
      HeaderBytes(0x00, 300, 70000, "All", "Hello readers", "");
  const std::string written = ReadBytes(reply + "HEADERAB.BBS");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(uint8_t(written[150 + 3]) | uint8_t(written[150 + 4]) << 8, 4464);
  EXPECT_EQ(uint8_t(written[150 + 1]), 44);
  EXPECT_EQ(ReadBytes(reply + "MSGAB00.TXT"), "Thanks!\r\n");
  EXPECT_EQ(ReadBytes(reply + "MSGAB01.TXT"), "Hi all.\r\n");
  EXPECT_FALSE(fs::exists(reply + "omenab.upl"));

  ReopenWithReplies();
  ASSERT_EQ(packet->replies.count, 2u);
  EXPECT_FALSE(fs::exists(reply + "HEADERAB.BBS"));
  const std::vector<model::StoredReply> records = StoredRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_STREQ(records[0].from, "Demo");
  EXPECT_STREQ(records[0].to, "Kaisa Laine");
  EXPECT_EQ(uint32_t(records[0].replyTo), 12340u);
  EXPECT_EQ(uint16_t(records[0].messageAttributes) & model::kStoredPrivate, model::kStoredPrivate);
  EXPECT_STREQ(records[1].from, "Demo User");
  EXPECT_STREQ(records[1].areaTag, "300");
  EXPECT_EQ(uint32_t(records[1].replyTo), 70000u);
  EXPECT_EQ(uint16_t(records[1].messageAttributes) & model::kStoredInactive, model::kStoredInactive);
  EXPECT_EQ(ReadBytes(reply + platform::FieldText(records[0].fileName)), "Thanks!\r\n");

  packet->SaveReplies();
  EXPECT_EQ(ReadBytes(reply + "HEADERAB.BBS"), expected);
}

TEST_F(OmenRepliesTest, AnAliasGoesWithTwentyCharacters) {
  Store({"1", "A very long alias of the user", "All", "Hi", "x\r\n"});
  packet->SaveReplies();
  const std::string written = ReadBytes(reply + "HEADERAB.BBS");
  ASSERT_EQ(written.size(), 150u);
  EXPECT_EQ(uint8_t(written[121]), 20);
  EXPECT_EQ(written.substr(122, 22), std::string("A very long alias of ") .substr(0, 20) + std::string(2, '\0'));
}

TEST_F(OmenRepliesTest, TheHundredAndFirstReplyIsRefused) {
  for (int i = 0; i < 100; ++i) Store({"1", "Demo", "All", "Hi " + std::to_string(i), "x\r\n"});
  Key(' ');  // the notice
  Store({"1", "Demo", "All", "One too many", "x\r\n"});
  EXPECT_EQ(packet->replies.count, 100u);
  EXPECT_EQ(console().PendingInput(), 0u);
  packet->SaveReplies();
  EXPECT_EQ(ReadBytes(reply + "HEADERAB.BBS").size(), 100 * 150u);
  EXPECT_TRUE(fs::exists(reply + "MSGAB99.TXT"));
}

TEST_F(OmenRepliesTest, APrivateReplySetAsideStaysAside) {
  WriteBytes(reply + "HEADERAB.BBS", HeaderBytes(0x10, 1, 0, "Kaisa", "Held", ""));
  WriteBytes(reply + "MSGAB00.TXT", "wait\r\n");
  fs::remove(reply + "omenab.upl");
  ReopenWithReplies();
  ASSERT_EQ(packet->replies.count, 1u);
  const uint16_t attributes = StoredRecords()[0].messageAttributes;
  EXPECT_TRUE(attributes & model::kStoredInactive);
  EXPECT_TRUE(attributes & model::kStoredPrivate);
}

TEST_F(OmenRepliesTest, AReplyHeaderFileCutShortGivesItsWholeRecords) {
  packet->SaveReplies();
  WriteBytes(reply + "HEADERAB.BBS", HeaderBytes(0x01, 1, 0, "A", "One", "") + std::string(70, 'x'));
  WriteBytes(reply + "MSGAB00.TXT", "one\r\n");
  fs::remove(reply + "omenab.upl");
  ReopenWithReplies();
  EXPECT_EQ(packet->replies.count, 1u);
}

TEST_F(OmenRepliesTest, SelectFileBecomesAreaChangesAndBack) {
  // Boards 1, 2 and 300 are all sent; the file asks for 1 and 300 only.
  WriteBytes(reply + "SELECTAB.CNF", "1\r\nnot a number\r\n300\r\n");
  model::AreaChangeFile& changes = model::AreaChanges();
  ASSERT_TRUE(changes.Create(packet->facts.areaCount));
  packet->LoadOfflineConfig();
  EXPECT_EQ(changes.Get(1), model::kAreaUnchanged);
  EXPECT_EQ(changes.Get(2), model::kAreaDrop);
  EXPECT_EQ(changes.Get(3), model::kAreaUnchanged);
  changes.Set(2, model::kAreaUnchanged);
  changes.Set(3, model::kAreaDrop);
  packet->SaveOfflineConfig();
  EXPECT_EQ(ReadBytes(reply + "SELECTAB.CNF"), "1\r\n2\r\n");
  EXPECT_EQ(packet->replies.configChanged, 1);
}

TEST_F(OmenRepliesTest, ListsTakenInWithAReplyPacketStillGoToTheBoard) {
  packet->SaveReplies();
  WriteBytes(reply + "TRASHAB.PST", "junk\r\n");
  fs::remove(reply + "omenab.upl");
  ReopenWithReplies();
  EXPECT_EQ(packet->replies.configChanged, 1);
}

TEST_F(OmenRepliesTest, RememberedListsTravelWithEveryReplyPacket) {
  using formats::omen::ListKind;
  std::vector<std::string> skip(100);
  skip[0] = "Spammer";
  ASSERT_EQ(formats::omen::SaveList(ListKind::kSkip, skip), 1);
  fs::remove(reply + "SKIPAB.PST");  // the last reply packet took it
  Store({"1", "Demo", "All", "Hi", "x\r\n"});
  packet->SaveReplies();
  const std::string pst = ReadBytes(reply + "SKIPAB.PST");
  ASSERT_EQ(pst.size(), 73u);
  EXPECT_EQ(pst[0], 7);
  EXPECT_EQ(pst.substr(1, 7), "Spammer");
}

// --- The lists ---

class OmenListsTest : public testsupport::OmenTest {};

TEST_F(OmenListsTest, EmptyingAListDeletesItsPstAndZeroesItsBlock) {
  using formats::omen::ListKind;
  std::vector<std::string> skip(100);
  skip[0] = "a";
  skip[4] = "b";
  skip[8] = "c";
  ASSERT_EQ(formats::omen::SaveList(ListKind::kSkip, skip), 3);
  // Entries with gaps are packed to the front.
  const std::vector<std::string> loaded = formats::omen::LoadList(ListKind::kSkip);
  EXPECT_EQ(loaded[0], "a");
  EXPECT_EQ(loaded[1], "b");
  EXPECT_EQ(loaded[2], "c");
  EXPECT_EQ(loaded[3], "");
  const std::string dat = ReadBytes(data + "ab.dat");
  ASSERT_EQ(dat.size(), 7300u);
  EXPECT_EQ(dat.substr(73, 2), std::string("b\0", 2));

  ASSERT_EQ(formats::omen::SaveList(ListKind::kSkip, std::vector<std::string>(100)), 0);
  EXPECT_FALSE(fs::exists(reply + "SKIPAB.PST"));
  EXPECT_EQ(ReadBytes(data + "ab.dat"), std::string(7300, '\0'));
  EXPECT_EQ(formats::omen::LoadList(ListKind::kSkip), std::vector<std::string>(100));
}

TEST_F(OmenListsTest, TheTrashEditorCreatesTheWholeDatFile) {
  using formats::omen::ListKind;
  WriteBytes(reply + "WORDSKIP.PST", "viagra\r\nlottery\r\n");
  std::vector<std::string> trash(50);
  trash[0] = std::string(40, 't');  // a whole entry survives the reload
  ASSERT_EQ(formats::omen::SaveList(ListKind::kTrash, trash), 1);
  const std::string dat = ReadBytes(data + "ab.dat");
  ASSERT_EQ(dat.size(), 18250u);
  EXPECT_EQ(dat.substr(7300, 7), std::string("viagra\0", 7));
  EXPECT_EQ(dat.substr(7373, 8), std::string("lottery\0", 8));
  EXPECT_EQ(ReadBytes(reply + "TRASHAB.PST"), std::string(40, 't') + "\r\n");
  EXPECT_EQ(formats::omen::LoadList(ListKind::kTrash)[0], std::string(40, 't'));
  fs::remove(reply + "TRASHAB.PST");
  EXPECT_EQ(formats::omen::LoadList(ListKind::kTrash)[0], std::string(40, 't'));
}

TEST_F(OmenListsTest, AWordSkipFileOf150LinesLoadsItsFirst100) {
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "word" + std::to_string(i) + "\r\n";
  WriteBytes(reply + "WORDSKIP.PST", text);
  const std::vector<std::string> loaded = formats::omen::LoadList(formats::omen::ListKind::kWordSkip);
  ASSERT_EQ(loaded.size(), 100u);
  EXPECT_EQ(loaded[99], "word100");
}

TEST_F(OmenListsTest, SlotsFilledToTheirLastByteAreCut) {
  WriteBytes(data + "ab.dat", std::string(18250, 'x'));
  const std::vector<std::string> loaded = formats::omen::LoadList(formats::omen::ListKind::kSkip);
  EXPECT_EQ(loaded[0], std::string(72, 'x'));
  EXPECT_EQ(formats::omen::LoadList(formats::omen::ListKind::kTrash)[49], std::string(40, 'x'));
}

}  // namespace
