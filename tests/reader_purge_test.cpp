// Removing Del-marked messages from a Blue Wave packet: the texts, records, flag words and index records
// really leave the files, and the packet opened again reads the remaining messages as they were.
#include <filesystem>
#include <string>
#include <vector>

#include "formats/formattable.h"
#include "model/records.h"
#include "platform/files.h"
#include "reader/purge.h"
#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwArea;
using builders::BwPacket;
using testsupport::BwMsg;
using testsupport::ReadBytes;

constexpr uint16_t kDel = model::kMarkDelete;

// What one message looks like after the purge, and the flag word it carries into it.
struct Planned {
  std::string area;
  std::string from, to, subject, text;
  uint16_t flags;  // set before the purge; messages with kDel must be gone afterwards
};

// Area 1 loses its first, middle and last message; area 2 has none; area 3 loses all; area 4 keeps both
// (only their text offsets move). The long texts removed from area 1 are longer than everything behind
// its last message, so that message's text lies past the end of the shortened .dat while it is removed.
std::vector<Planned> Plan() {
  const std::string longText(400, 'x');
  return {
      {"1", "Ann", "All", "One", "First " + longText, kDel | model::kMsgRead},
      {"1", "Bob", "All", "Two", "Second", model::kMsgRead | model::kMarkSave},
      {"1", "Cid", "All", "Three", "Third " + longText, kDel},
      {"1", "Dan", "All", "Four", "Fourth", model::kMsgReplied},
      {"1", "Eve", "Demo User", "Five", "Fifth", kDel | model::kMsgPersonal},
      {"3", "Fay", "All", "Six", "Sixth", kDel},
      {"3", "Gus", "Demo User", "Seven", "Seventh", kDel | model::kMsgPersonal | model::kMarkReply},
      {"3", "Hal", "All", "Eight", "Eighth", kDel},
      {"4", "Ida", "Demo", "Nine", "Ninth", model::kMsgPersonal | model::kMsgRead},
      {"4", "Jon", "All", "Ten", "Tenth", model::kMarkReply | model::kMarkPrint},
  };
}

BwPacket PlannedPacket(uint16_t recordLength, uint16_t indexLength = 14) {
  BwPacket p;
  p.loginName = "Demo User";
  p.aliasName = "Demo";
  p.messageRecordLength = recordLength;
  p.indexRecordLength = indexLength;
  p.areas = {BwArea{"1", "FIRST", "First Area", builders::kBwAreaActive, 0, {}},
             BwArea{"2", "EMPTY", "Empty Area", builders::kBwAreaActive, 0, {}},
             BwArea{"3", "GONE", "Gone Area", builders::kBwAreaActive, 0, {}},
             BwArea{"4", "KEPT", "Kept Area", builders::kBwAreaActive, 0, {}}};
  for (const Planned& m : Plan()) {
    BwArea& area = p.areas[size_t(std::stoi(m.area)) - 1];
    area.messages.push_back(BwMsg(m.from, m.to, m.subject, m.text + "\n"));
  }
  return p;
}

class PurgeTest : public testsupport::BlueWaveTest {
 protected:
  void TearDown() override {
    if (model::CurrentPacket()) model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
    BlueWaveTest::TearDown();
  }

  // Opens the packet as the current packet.
  void OpenCurrent(const BwPacket& p) {
    ASSERT_EQ(Open(p), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
  }
  void Reopen() {
    model::CurrentPacket()->Close();
    ASSERT_EQ(OpenPrefix(work + "MYBBS."), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
  }
  model::MailPacket& Current() { return *model::CurrentPacket(); }

  // Sets the planned flag words, area by area in message order.
  void SetPlannedFlags() {
    std::string area;
    uint32_t n = 0;
    for (const Planned& m : Plan()) {
      if (m.area != area) {
        area = m.area;
        n = 0;
        ASSERT_TRUE(Current().SelectArea(area.c_str()));
      }
      Current().SetMessageFlags(++n, m.flags);
    }
  }

  std::vector<std::string> Text(uint32_t n) {
    std::vector<std::string> lines;
    if (!Current().SelectMessage(n) || !Current().LoadText()) return lines;
    char buffer[256];
    for (uint32_t i = 1; i <= Current().message.lineCount; ++i) lines.push_back(Current().GetTextLine(buffer, i));
    return lines;
  }

  std::vector<std::string> PacketFiles() {
    return {ReadBytes(Work("MYBBS.INF")), ReadBytes(Work("MYBBS.MIX")), ReadBytes(Work("MYBBS.FTI")),
            ReadBytes(Work("MYBBS.DAT")), ReadBytes(Work("MYBBS.xti"))};
  }
};

TEST_F(PurgeTest, MarkedMessagesLeaveEveryFileAndTheRestReadsAsBefore) {
  const struct {
    uint16_t recordLength, indexLength;
  } lengths[] = {{186, 14}, {200, 14}, {186, 20}};
  for (const auto [recordLength, indexLength] : lengths) {
    SCOPED_TRACE(testing::Message() << "record lengths " << recordLength << ", " << indexLength);
    std::filesystem::remove(Work("MYBBS.xti"));
    OpenCurrent(PlannedPacket(recordLength, indexLength));
    SetPlannedFlags();

    EXPECT_TRUE(reader::PurgeDeleted());
    Reopen();
    model::MailPacket& packet = Current();

    EXPECT_EQ(packet.facts.areaCount, 4u);  // every area keeps its record
    EXPECT_EQ(packet.IndexWindowState().count, 2u);
    EXPECT_EQ(packet.FindAreaIndex("3"), 0u);
    EXPECT_FALSE(packet.SelectArea("3"));
    EXPECT_EQ(packet.GetMessageCount("3"), 0u);

    std::string dat;
    uint32_t kept = 0;
    std::string area;
    uint32_t n = 0;
    for (const Planned& m : Plan()) {
      if (m.flags & kDel) continue;
      SCOPED_TRACE(m.subject);
      if (m.area != area) {
        area = m.area;
        n = 0;
        ASSERT_TRUE(packet.SelectArea(area.c_str()));
      }
      ++n;
      ++kept;
      dat += " " + m.text + "\r";
      EXPECT_EQ(Text(n), std::vector<std::string>{m.text});
      EXPECT_EQ(std::string(model::CurrentHeader().from), m.from);
      EXPECT_EQ(std::string(model::CurrentHeader().subject), m.subject);
      EXPECT_EQ(packet.GetMessageFlags(n), m.flags);
    }
    EXPECT_EQ(packet.GetMessageCount("1"), 2u);
    EXPECT_EQ(packet.GetPersonalCount("1"), 0u);  // its personal message was removed
    EXPECT_EQ(packet.GetMessageCount("4"), 2u);
    EXPECT_EQ(packet.GetPersonalCount("4"), 1u);

    EXPECT_EQ(ReadBytes(Work("MYBBS.DAT")), dat);
    EXPECT_EQ(platform::FileSize(Work("MYBBS.FTI")), int64_t(kept) * recordLength);
    EXPECT_EQ(platform::FileSize(Work("MYBBS.xti")), int64_t(kept) * 2);
    EXPECT_EQ(platform::FileSize(Work("MYBBS.MIX")), 2 * indexLength);

    model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(PurgeTest, APacketWithoutMarksStaysByteForByte) {
  OpenCurrent(PlannedPacket(186));
  ASSERT_TRUE(Current().SelectArea("1"));
  Current().SetMessageFlags(2, model::kMsgRead | model::kMarkSave);
  const std::vector<std::string> before = PacketFiles();
  EXPECT_FALSE(reader::PurgeDeleted());
  EXPECT_EQ(PacketFiles(), before);
}

TEST_F(PurgeTest, OnlyTheLastMessageOfThePacket) {
  OpenCurrent(PlannedPacket(186));
  ASSERT_TRUE(Current().SelectArea("4"));
  Current().SetMessageFlags(2, kDel);
  EXPECT_TRUE(reader::PurgeDeleted());
  Reopen();
  ASSERT_TRUE(Current().SelectArea("4"));
  EXPECT_EQ(Current().GetMessageCount("4"), 1u);
  EXPECT_EQ(Text(1), std::vector<std::string>{"Ninth"});
  EXPECT_EQ(Current().IndexWindowState().count, 3u);
  ASSERT_TRUE(Current().SelectArea("1"));
  EXPECT_EQ(Current().GetMessageCount("1"), 5u);
  EXPECT_EQ(Text(5), std::vector<std::string>{"Fifth"});
}

TEST_F(PurgeTest, TheReadersHeaderTableIsDroppedAfterARemoval) {
  OpenCurrent(PlannedPacket(186));
  ASSERT_TRUE(Current().SelectArea("1"));
  Current().SetMessageFlags(1, kDel);
  model::HeaderTable().Reset(5);
  model::HeaderTable().valid = true;
  EXPECT_TRUE(reader::PurgeDeleted());
  EXPECT_FALSE(model::HeaderTable().valid);
  ASSERT_TRUE(Current().SelectArea("1"));
  ASSERT_TRUE(Current().SelectMessage(1));
  EXPECT_STREQ(model::CurrentHeader().subject, "Two");
}

TEST_F(PurgeTest, OtherPacketTypesGetTheErrorAndStayAsTheyAre) {
  OpenCurrent(PlannedPacket(186));
  ASSERT_TRUE(Current().SelectArea("1"));
  Current().SetMessageFlags(1, kDel);
  formats::UsePacketFormat(formats::kQwk);
  const std::vector<std::string> before = PacketFiles();
  console().RecordScreens(true);
  Key(ui::kEnter);
  EXPECT_FALSE(reader::PurgeDeleted());
  EXPECT_TRUE(console().SawText("Currently supported only with Blue Wave packets"));
  EXPECT_EQ(PacketFiles(), before);
}

}  // namespace
