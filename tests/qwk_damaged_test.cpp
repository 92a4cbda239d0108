// Damaged QWK packets: each opens (or, without CONTROL.DAT's help, opens with what there is) and shows
// the messages that can be read; nothing is ever read outside MESSAGES.DAT or the index files.
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/support/qwk_fixture.h"

namespace {

using builders::QwkNdxForm;
using testsupport::QwkMsg;
using testsupport::QwkTest;
using testsupport::ReadBytes;
using testsupport::SampleQwkPacket;
using testsupport::WriteBytes;

class QwkDamageTest : public QwkTest {
 public:
  using QwkTest::Work;
  void Truncate(const std::string& name, int64_t size) { std::filesystem::resize_file(Work(name), size); }
  void Patch(const std::string& name, size_t offset, const std::string& bytes) {
    std::string all = ReadBytes(Work(name));
    all.replace(offset, bytes.size(), bytes);
    WriteBytes(Work(name), all);
  }

 protected:
  // Walks every area and message (and a few past the counts) the way the reader does; every text range
  // the packet hands out lies inside MESSAGES.DAT. Returns the senders of the messages that have one.
  std::vector<std::string> WalkEverything() {
    const int64_t size = std::max<int64_t>(platform::FileSize(Work("MESSAGES.DAT")), 0);
    std::vector<std::string> senders;
    char line[256];
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = AreaNumber(a);
      if (!packet->SelectArea(number.c_str())) continue;
      const uint32_t count = packet->GetMessageCount(number.c_str());
      for (uint32_t n = 0; n <= count + 2; ++n) {
        EXPECT_TRUE(packet->SelectMessage(n));
        if (packet->selection.textLength > 0) {
          EXPECT_LE(int64_t(packet->selection.textOffset) + packet->selection.textLength, size) << number << "/" << n;
        }
        if (n >= 1 && n <= count && model::CurrentHeader().from[0]) senders.push_back(model::CurrentHeader().from);
        EXPECT_LE(std::strlen(packet->GetMessageFrom(n)), 25u);
        EXPECT_LE(std::strlen(packet->GetMessageTo(n)), 25u);
        EXPECT_LE(std::strlen(packet->GetMessageSubject(n)), 25u);
        packet->GetMessageNumber(n);
        EXPECT_TRUE(packet->SelectMessage(n));
        if (packet->LoadText())
          for (uint32_t i = 1; i <= packet->message.lineCount + 1; ++i) packet->GetTextLine(line, i);
        packet->GetMessageFlags(n);
        EXPECT_TRUE(packet->WriteAnsiFile().has_value());
        EXPECT_LE(platform::FileSize(Work("TMP_ANSI.")), size);
      }
    }
    return senders;
  }
};

std::string U32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// Where message i (0-based) of the sample packet has its header, 1-based.
uint32_t SampleBlock(size_t i) {
  uint32_t block = 2;
  const builders::QwkPacket p = SampleQwkPacket();
  for (size_t k = 0; k < i; ++k) block += uint32_t(builders::QwkMessageBlocks(p.messages[k], 1).size() / 128);
  return block;
}

TEST_F(QwkDamageTest, DamagedPacketsShowWhatCanBeRead) {
  const std::vector<std::string> all = {"MARTA LINDQVIST", "OLLI RANTANEN", "ANNA VIRTANEN",
                                        "HENRIK SAND",     "PETER HOLM",    "JONAS BERG"};
  struct Case {
    const char* what;
    std::function<void(builders::QwkPacket&)> build;     // before writing
    std::function<void(QwkDamageTest&)> damage;          // after writing
    std::vector<std::string> senders;                     // what can still be read
    uint32_t areas = 4;
  } cases[] = {
      {"undamaged", nullptr, nullptr, all},
      {"block count past the end of the file, no index files",
       [](auto& p) {
         p.ndxForm = QwkNdxForm::kNone;
         p.messages[5].blockCountField = "999999";
       },
       nullptr, all},
      {"a text cut short, and the message after it lost", nullptr,
       [](auto& t) { t.Truncate("MESSAGES.DAT", int64_t(SampleBlock(4)) * 128 + 100); },
       {"MARTA LINDQVIST", "OLLI RANTANEN", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM"}},
      {"last header cut short", nullptr,
       [](auto& t) { t.Truncate("MESSAGES.DAT", int64_t(SampleBlock(5) - 1) * 128 + 60); },
       {"MARTA LINDQVIST", "OLLI RANTANEN", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM"}},
      {"block count 0, no index files",
       [](auto& p) {
         p.ndxForm = QwkNdxForm::kNone;
         p.messages[1].blockCountField = "0";
       },
       nullptr, all},
      {"block count of text, no index files",
       [](auto& p) {
         p.ndxForm = QwkNdxForm::kNone;
         p.messages[1].blockCountField = "banana";
       },
       nullptr, {"MARTA LINDQVIST", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM", "JONAS BERG"}},
      {"block count 0 with the board's index", [](auto& p) { p.messages[4].blockCountField = "0"; }, nullptr, all},
      {"index entry past the end of MESSAGES.DAT", nullptr,
       [](auto& t) { t.Patch("000.NDX", 5, builders::QwkNdxEntry(100000, 0)); },
       {"MARTA LINDQVIST", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM", "JONAS BERG"}},
      {"index entries at block 0, block 1 and a negative block", nullptr,
       [](auto& t) {
         t.Patch("1000.NDX", 0, builders::QwkNdxEntry(1, 0));
         t.Patch("1000.NDX", 5, std::string("\x00\x00\x80\x82", 4));
         t.Patch("002.NDX", 0, U32(0));
       },
       {"MARTA LINDQVIST", "OLLI RANTANEN", "ANNA VIRTANEN"}},
      {"index entry in the middle of a text", nullptr,
       [](auto& t) { t.Patch("000.NDX", 0, builders::QwkNdxEntry(SampleBlock(4) + 2, 0)); },
       {"OLLI RANTANEN", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM", "JONAS BERG"}},
      {"index file with a broken last entry", nullptr,
       [](auto& t) { t.Truncate("000.NDX", 13); }, {"MARTA LINDQVIST", "OLLI RANTANEN", "HENRIK SAND", "PETER HOLM",
                                                    "JONAS BERG"}},
      {"index file that is a directory: the conference gets a file built", nullptr,
       [](auto& t) {
         std::filesystem::remove(t.Work("002.NDX"));
         std::filesystem::create_directory(t.Work("002.NDX"));
       },
       all},
      {"control.dat with fewer conferences than it claims", [](auto& p) { p.claimedConferences = 9; }, nullptr, all},
      {"control.dat cut inside the conference list", nullptr,
       [](auto& t) {
         const std::string control = ReadBytes(t.Work("CONTROL.DAT"));
         WriteBytes(t.Work("CONTROL.DAT"), control.substr(0, control.find("E-Mail")));
       },
       all},  // conference 1000 gets an area named by its number
      {"control.dat of three lines", nullptr,
       [](auto& t) { WriteBytes(t.Work("CONTROL.DAT"), "Board\r\nCity\r\nPhone\r\n"); }, all, 3},
      {"empty control.dat", nullptr, [](auto& t) { WriteBytes(t.Work("CONTROL.DAT"), ""); }, all, 3},
      {"control.dat claiming 65536 conferences", [](auto& p) { p.claimedConferences = 65536; }, nullptr, all},
      {"only the first block of MESSAGES.DAT", [](auto& p) { p.ndxForm = QwkNdxForm::kNone; },
       [](auto& t) { t.Truncate("MESSAGES.DAT", 128); }, {}},
      {"MESSAGES.DAT shorter than a block", [](auto& p) { p.ndxForm = QwkNdxForm::kNone; },
       [](auto& t) { t.Truncate("MESSAGES.DAT", 50); }, {}},
      {"no MESSAGES.DAT", nullptr, [](auto& t) { std::filesystem::remove(t.Work("MESSAGES.DAT")); }, {}},
      {"a NUL in a name and NUL padding", [](auto& p) {
         p.messages[0].from = std::string("MARTA\0XX", 8);
         p.messages[1].padding = '\0';
       },
       nullptr, {"MARTA", "OLLI RANTANEN", "ANNA VIRTANEN", "HENRIK SAND", "PETER HOLM", "JONAS BERG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    builders::QwkPacket p = SampleQwkPacket();
    if (c.build) c.build(p);
    builders::WriteQwkPacket(p, work);
    if (c.damage) c.damage(*this);
    model::PacketState().packetBaseName = "MYQWK";
    ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
    EXPECT_EQ(packet->facts.areaCount, c.areas);
    EXPECT_EQ(WalkEverything(), c.senders);
    Reopen();
  }
}

TEST_F(QwkDamageTest, TextOfABlockCountPastTheEndStopsAtTheEndOfTheFile) {
  builders::QwkPacket p = SampleQwkPacket();
  p.messages[5].blockCountField = "4000";
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1000"));
  ASSERT_TRUE(packet->SelectMessage(2));
  const int64_t size = platform::FileSize(Work("MESSAGES.DAT"));
  EXPECT_EQ(int64_t(packet->selection.textOffset) + packet->selection.textLength, size);
  ASSERT_TRUE(packet->LoadText());
  char line[256];
  EXPECT_STREQ(packet->GetTextLine(line, 1), "Thanks for the FAQ.");
}

}  // namespace
