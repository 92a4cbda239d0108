// Flags and marks: the header toggles (word, packet, header text and colour), the reader commands that
// run them, the title scan's list toggles, and the flags file carrying all of them over a reopening.
#include <string>
#include <utility>

#include "config/colours.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "reader/marks.h"
#include "tests/support/bluewave_fixture.h"
#include "ui/input.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {

using config::ColourEntry;
using testsupport::SampleBwPacket;

class MarksTest : public testsupport::BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    // Distinct colours, so that a wrong entry shows.
    for (int n = int(ColourEntry::ReaderFlagSet); n <= int(ColourEntry::ReaderMarkClear); ++n)
      config::SetColour(ColourEntry(n), uint8_t(0x11 + n - int(ColourEntry::ReaderFlagSet)));
    ASSERT_EQ(Open(SampleBwPacket()), model::kOpenOk);
    prefix = work + SampleBwPacket().baseName + ".";
    model::CurrentPacket() = std::move(packet);
  }
  void TearDown() override {
    if (auto& current = model::CurrentPacket()) current->Close();
    model::CurrentPacket().reset();
    BlueWaveTest::TearDown();
  }
  static model::MailPacket& Packet() { return *model::CurrentPacket(); }
  uint16_t Flags(const char* area, uint32_t message) {
    EXPECT_TRUE(Packet().SelectArea(area));
    return Packet().GetMessageFlags(message);
  }
  // Closes the packet and opens it again from the same files.
  void Reopen() {
    Packet().Close();
    model::CurrentPacket() = formats::CreateBlueWavePacket();
    ASSERT_EQ(Packet().Open(prefix), model::kOpenOk);
  }
  static std::string TextAt(int x, int y, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += char(ui::CellChar(x + int(i), y));
    return out;
  }

  std::string prefix;
};

struct HeaderToggleCase {
  void (*toggle)(uint32_t, uint16_t&);
  int command;
  uint16_t bit;
  const char* name;
  int x, y;
  ColourEntry setColour, clearColour;
};

constexpr ColourEntry kFlagSet = ColourEntry::ReaderFlagSet, kFlagClear = ColourEntry::ReaderFlagClear;
constexpr ColourEntry kMarkSet = ColourEntry::ReaderMarkSet, kMarkClear = ColourEntry::ReaderMarkClear;
const HeaderToggleCase kHeaderToggles[] = {
    {reader::ToggleRead, 41, model::kMsgRead, "Read", 53, 2, kFlagSet, kFlagClear},
    {reader::ToggleReplied, 42, model::kMsgReplied, "Replied", 58, 2, kFlagSet, kFlagClear},
    {reader::ToggleSaved, 43, model::kMsgSaved, "Saved", 66, 2, kFlagSet, kFlagClear},
    {reader::TogglePrinted, 44, model::kMsgPrinted, "Printed", 72, 2, kFlagSet, kFlagClear},
    {reader::ToggleReplyMark, 37, model::kMarkReply, "Reply", 59, 4, kMarkSet, kMarkClear},
    {reader::ToggleSaveMark, 38, model::kMarkSave, "Save", 65, 4, kMarkSet, kMarkClear},
    {reader::TogglePrintMark, 39, model::kMarkPrint, "Print", 70, 4, kMarkSet, kMarkClear},
    {reader::ToggleDelMark, 40, model::kMarkDelete, "Del", 76, 4, kMarkSet, kMarkClear},
};

TEST_F(MarksTest, HeaderTogglesFlipOneBitWriteItAndRedrawTheirName) {
  for (const HeaderToggleCase& c : kHeaderToggles) {
    SCOPED_TRACE(c.name);
    // Message 1 of MAIN carries the personal flag, which no toggle may disturb.
    uint16_t word = Flags("1", 1);
    const uint16_t before = word;
    ASSERT_EQ(before & c.bit, 0);
    const uint16_t neighbour = Packet().GetMessageFlags(2);

    c.toggle(1, word);
    EXPECT_EQ(word, before | c.bit);
    EXPECT_EQ(Packet().GetMessageFlags(1), word);
    EXPECT_EQ(Packet().GetMessageFlags(2), neighbour);
    EXPECT_EQ(TextAt(c.x, c.y, std::string(c.name).size()), c.name);
    EXPECT_EQ(ui::CellAttr(c.x, c.y), config::GetColour(c.setColour));

    c.toggle(1, word);
    EXPECT_EQ(word, before);
    EXPECT_EQ(Packet().GetMessageFlags(1), before);
    EXPECT_EQ(ui::CellAttr(c.x, c.y), config::GetColour(c.clearColour));
  }
}

TEST_F(MarksTest, ReaderCommandsRunTheirToggle) {
  for (const HeaderToggleCase& c : kHeaderToggles) {
    SCOPED_TRACE(c.command);
    uint16_t word = Flags("3", 2);
    const uint16_t before = word;
    EXPECT_TRUE(reader::RunToggleCommand(c.command, 2, word));
    EXPECT_EQ(word, before ^ c.bit);
    EXPECT_EQ(Packet().GetMessageFlags(2), word);
    reader::RunToggleCommand(c.command, 2, word);
  }
  for (int command : {0, 27, 36, 45, 52}) {
    uint16_t word = 0x0001;
    EXPECT_FALSE(reader::RunToggleCommand(command, 2, word)) << command;
    EXPECT_EQ(word, 0x0001);
  }
}

TEST_F(MarksTest, EveryBitSurvivesClosingAndReopeningThePacket) {
  // One message in each area with messages, so that the packet-wide numbering of the flags file counts.
  uint16_t main2 = Flags("1", 2);
  for (const HeaderToggleCase& c : kHeaderToggles) c.toggle(2, main2);
  uint16_t echo1 = Flags("3", 1);
  reader::ToggleDelMark(1, echo1);
  reader::ToggleRead(1, echo1);
  EXPECT_EQ(reader::ToggleListMark(2, model::kMarkReply >> 8) & model::kMarkReply, model::kMarkReply);

  Reopen();
  EXPECT_EQ(Flags("1", 1), model::kMsgPersonal);
  EXPECT_EQ(Flags("1", 2), model::kMsgRead | model::kMsgReplied | model::kMsgSaved | model::kMsgPrinted |
                               model::kMarkReply | model::kMarkSave | model::kMarkPrint | model::kMarkDelete);
  EXPECT_EQ(Flags("1", 3), 0);
  EXPECT_EQ(Flags("3", 1), model::kMarkDelete | model::kMsgRead);
  EXPECT_EQ(Flags("3", 2), model::kMsgPersonal | model::kMarkReply);

  // And back off again.
  uint16_t word = Flags("1", 2);
  for (const HeaderToggleCase& c : kHeaderToggles) c.toggle(2, word);
  Reopen();
  EXPECT_EQ(Flags("1", 2), 0);
}

TEST_F(MarksTest, ListTogglesFlipTheLowOrTheHighByte) {
  ASSERT_TRUE(Packet().SelectArea("3"));
  EXPECT_EQ(reader::ToggleListFlag(1, 0x01), model::kMsgRead);
  EXPECT_EQ(reader::ToggleListFlag(1, 0x02), model::kMsgRead | model::kMsgReplied);
  EXPECT_EQ(reader::ToggleListMark(1, 0x08), model::kMsgRead | model::kMsgReplied | model::kMarkDelete);
  EXPECT_EQ(reader::ToggleListFlag(1, 0x01), model::kMsgReplied | model::kMarkDelete);
  EXPECT_EQ(Packet().GetMessageFlags(1), model::kMsgReplied | model::kMarkDelete);
  EXPECT_EQ(Flags("1", 1), model::kMsgPersonal);  // the first area's first message is another word
}

// The title scan's keys on a list of the ECHO area: each acts on the highlighted message only.
TEST_F(MarksTest, TitleScanKeysToggleTheHighlightedMessage) {
  struct KeyCase {
    uint8_t character, scanCode;
    uint16_t bit;
  };
  const KeyCase cases[] = {
      {'*', 0, model::kMsgRead},    {'~', 0, model::kMsgReplied},
      {18, 0, model::kMarkReply},   {19, 0, model::kMarkSave},
      {16, 0, model::kMarkPrint},   {0, ui::scan::Delete, model::kMarkDelete},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.bit);
    ASSERT_TRUE(Packet().SelectArea("3"));
    const uint16_t first = Packet().GetMessageFlags(1), second = Packet().GetMessageFlags(2);

    uint32_t count = 2;
    std::vector<uint32_t> selected;
    ui::PickList list;
    list.count = &count;
    list.left = 2, list.right = 79, list.firstRow = 4, list.lastRow = 10;
    list.drawItem = [](int row, int item) { ui::PutText(2, row, "item " + std::to_string(item), 0x07); };
    reader::AddListToggleKeys(list, [&](uint32_t position) {
      selected.push_back(position);
      Packet().SelectArea("3");
      return position;
    });

    Ext(ui::scan::Down);
    if (c.character)
      Key(c.character);
    else
      Ext(c.scanCode);
    Key(ui::kEsc);
    EXPECT_EQ(ui::RunPickList(list), 0u);
    EXPECT_EQ(selected, std::vector<uint32_t>{2});
    EXPECT_EQ(Packet().GetMessageFlags(1), first);
    EXPECT_EQ(Packet().GetMessageFlags(2), second ^ c.bit);
    Packet().SetMessageFlags(2, second);
  }
}

TEST_F(MarksTest, ListKeysDoNothingWhenNoMessageCanBeSelected) {
  uint32_t count = 1;
  ui::PickList list;
  list.count = &count;
  list.firstRow = 4, list.lastRow = 10;
  reader::AddListToggleKeys(list, [](uint32_t) { return 0u; });
  ASSERT_TRUE(Packet().SelectArea("1"));
  const uint16_t before = Packet().GetMessageFlags(1);
  Keys("*~");
  Ext(ui::scan::Delete);
  Key(ui::kEsc);
  ui::RunPickList(list);
  EXPECT_EQ(Packet().GetMessageFlags(1), before);
}

}  // namespace
