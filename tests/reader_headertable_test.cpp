// The reader's header table, filled by each format in one sweep over its records, holds for every message
// exactly what selecting the message one at a time gives: on Blue Wave areas longer than a piece, whose
// index claims more messages than the .FTI holds, and on QWK areas whose index entries point into a text,
// past the end of MESSAGES.DAT or at its notice; subjects with "Re:" while the preference strips it.
#include <filesystem>

#include "reader/messagereader.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/qwk_fixture.h"

namespace {

using builders::QwkNdxForm;
using testsupport::BwMsg;
using testsupport::QwkMsg;

// Every field of a header, as text.
std::string Fields(const model::MessageHeader& h) {
  return std::to_string(uint32_t(h.number)) + "|" + h.from + "|" + h.to + "|" + h.subject + "|" + h.dateText + "|" +
         std::to_string(uint16_t(h.area)) + "|" + std::to_string(uint32_t(h.replyTo)) + "|" +
         std::to_string(uint32_t(h.nextReply)) + "|" + std::to_string(uint32_t(h.textOffset)) + "|" +
         std::to_string(uint32_t(h.textLength)) + "|" + std::to_string(uint16_t(h.messageFlags)) + "|" +
         std::to_string(uint16_t(h.origZone)) + ":" + std::to_string(uint16_t(h.origNet)) + "/" +
         std::to_string(uint16_t(h.origNode));
}

// The headers of every message of the current area, selected one at a time and then from the table the
// reader builds.
void ExpectTableAsSelected(model::MailPacket& packet, const char* area) {
  ASSERT_TRUE(packet.SelectArea(area));
  const uint32_t count = packet.GetMessageCount(area);
  ASSERT_GT(count, 0u);
  std::vector<std::string> selected, table;
  for (uint32_t n = 1; n <= count; ++n) {
    packet.SelectMessage(n);
    selected.push_back(Fields(model::CurrentHeader()));
  }
  reader::BuildHeaderTable(packet, count);
  ASSERT_TRUE(model::HeaderTable().valid);
  model::MessageHeader header;
  for (uint32_t n = 1; n <= count; ++n) {
    model::HeaderTable().Get(n, header);
    table.push_back(Fields(header));
  }
  model::HeaderTable() = model::HeaderTableState{};
  EXPECT_EQ(table, selected) << "area " << area;
}

void StripRe() {
  config::PreferenceRecord r = config::BuiltInPreferences();
  r.readFlags = r.readFlags | config::kPrefStripRe;
  ASSERT_TRUE(config::SavePreferences(1, "", "", r));
  config::ResetPreferences();
}

class HeaderTableBlueWaveTest : public testsupport::BlueWaveTest {};
class HeaderTableQwkTest : public testsupport::QwkTest {};

TEST_F(HeaderTableBlueWaveTest, SweepGivesWhatSelectingGives) {
  StripRe();
  builders::BwPacket p;
  builders::BwArea big{"1", "BIG", "Big Area", builders::kBwAreaActive, 0, {}};
  for (int n = 1; n <= 1300; ++n) {
    builders::BwMessage m = BwMsg("Sender " + std::to_string(n), n % 7 ? "All" : "Demo User",
                                  (n % 3 ? "Re: Subject " : "Subject ") + std::to_string(n), "Text\n");
    m.replyTo = uint32_t(n / 2), m.replyAt = uint32_t(n * 2), m.attributes = n % 5 ? 0 : 0x0001;
    m.origZone = 2, m.origNet = uint16_t(n), m.origNode = 7;
    big.messages.push_back(m);
  }
  builders::BwArea last{"2", "LAST", "Last Area", builders::kBwAreaActive, 0, {}};
  for (int n = 1; n <= 30; ++n) last.messages.push_back(BwMsg("Last " + std::to_string(n), "All", "L", "x\n"));
  p.areas = {big, last};
  ASSERT_EQ(Open(p), model::kOpenOk);
  ExpectTableAsSelected(*packet, "1");
  model::CurrentHeader().area = 3;  // selecting keeps the area the header had
  ExpectTableAsSelected(*packet, "2");

  // The .FTI cut short in the last area: the index still claims its messages.
  packet->Close();
  std::filesystem::resize_file(Work("MYBBS.FTI"), (1300 + 12) * 186 + 100);
  ASSERT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenOk);
  ExpectTableAsSelected(*packet, "2");
}

TEST_F(HeaderTableQwkTest, SweepGivesWhatSelectingGives) {
  StripRe();
  builders::QwkPacket p;
  p.bbsId = "MYQWK";
  p.conferences = {{0, "Main"}, {2, "Mail"}};
  for (int n = 1; n <= 700; ++n) {
    builders::QwkMessage m = QwkMsg(uint16_t(n % 3 ? 0 : 2), "SENDER " + std::to_string(n), "ALL",
                                    (n % 4 ? "Re: Topic " : "RE:Topic ") + std::to_string(n),
                                    std::string(size_t(n % 300), 'x') + "\n");
    m.status = n % 5 ? ' ' : '*';
    m.reference = uint32_t(n / 3);
    p.messages.push_back(m);
  }
  p.messages[10].date = std::string("1\0-2-3", 6);
  p.ndxForm = QwkNdxForm::kNone;
  const std::vector<std::string> files = builders::WriteQwkPacket(p, work);
  ASSERT_FALSE(files.empty());
  // The board's index of conference 2 in reverse, with entries into a text, past the end, at the notice
  // and at block 0.
  std::vector<uint32_t> blocks;
  uint32_t block = 2;
  for (size_t i = 0; i < p.messages.size(); ++i) {
    if (p.messages[i].conference == 2) blocks.insert(blocks.begin(), block);
    block += uint32_t(builders::QwkMessageBlocks(p.messages[i], uint32_t(i + 1)).size() / 128);
  }
  blocks.insert(blocks.begin() + 5, blocks[5] + 1);
  blocks.push_back(block + 100);
  blocks.push_back(1);
  blocks.push_back(0);
  ASSERT_TRUE(builders::WriteQwkNdx(Work("002.NDX"), blocks, 2, QwkNdxForm::kMbf));
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  ExpectTableAsSelected(*packet, "0");
  ExpectTableAsSelected(*packet, "2");
}

}  // namespace
