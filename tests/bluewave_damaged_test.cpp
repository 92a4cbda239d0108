// Damaged Blue Wave packets: each either does not open ("Corrupted mail packet") or opens and shows the
// damaged messages empty or cut at the end of the .DAT; nothing is ever read outside a file.
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/support/bluewave_fixture.h"

namespace {

using builders::BwPacket;
using testsupport::BlueWaveTest;
using testsupport::ReadBytes;
using testsupport::SampleBwPacket;
using testsupport::WriteBytes;

class BlueWaveDamageTest : public BlueWaveTest {
 public:
  using BlueWaveTest::Work;
  void Truncate(const std::string& name, int64_t size) { std::filesystem::resize_file(Work(name), size); }
  void Patch(const std::string& name, size_t offset, const std::string& bytes) {
    std::string all = ReadBytes(Work(name));
    all.replace(offset, bytes.size(), bytes);
    WriteBytes(Work(name), all);
  }
  static std::string U16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
  static std::string U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }

 protected:
  // Walks every area and message (and a few past the counts) the way the reader does, checking that
  // every text range the packet hands out lies inside the .DAT.
  void WalkEverything() {
    const int64_t datSize = platform::FileSize(Work("MYBBS.DAT"));
    char line[256];
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const model::AreaRecord* area = packet->GetArea(a);
      ASSERT_NE(area, nullptr);
      char number[7] = {};
      std::memcpy(number, area->areaNumber, 6);
      if (!packet->SelectArea(number)) continue;
      const uint32_t count = packet->GetMessageCount(number);
      for (uint32_t n = 1; n <= count + 2; ++n) {
        ASSERT_TRUE(packet->SelectMessage(n));
        if (packet->selection.textLength > 0) {
          EXPECT_LE(int64_t(packet->selection.textOffset) + packet->selection.textLength, datSize) << n;
        }
        EXPECT_LT(std::strlen(packet->GetMessageFrom(n)), 36u);
        EXPECT_LT(std::strlen(packet->GetMessageTo(n)), 36u);
        EXPECT_LT(std::strlen(packet->GetMessageSubject(n)), 72u);
        packet->GetMessageNumber(n);
        ASSERT_TRUE(packet->SelectMessage(n));
        if (packet->LoadText()) {
          for (uint32_t i = 1; i <= packet->message.lineCount + 1; ++i) packet->GetTextLine(line, i);
        }
        packet->GetMessageFlags(n);
        ASSERT_TRUE(packet->WriteAnsiFile().has_value());
        EXPECT_LE(platform::FileSize(Work("TMP_ANSI.")), datSize);
      }
    }
  }
};

TEST_F(BlueWaveDamageTest, BrokenFilesDoNotOpen) {
  struct Case {
    const char* what;
    std::function<void(BlueWaveDamageTest&)> damage;
  } cases[] = {
      {"no .INF", [](auto& t) { std::filesystem::remove(t.Work("MYBBS.INF")); }},
      {"no .FTI", [](auto& t) { std::filesystem::remove(t.Work("MYBBS.FTI")); }},
      {"no .MIX", [](auto& t) { std::filesystem::remove(t.Work("MYBBS.MIX")); }},
      {"no .DAT", [](auto& t) { std::filesystem::remove(t.Work("MYBBS.DAT")); }},
      {".INF of 1229 bytes", [](auto& t) { t.Truncate("MYBBS.INF", 1229); }},
      {"empty .INF", [](auto& t) { t.Truncate("MYBBS.INF", 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    builders::WriteBlueWavePacket(SampleBwPacket(), work);
    c.damage(*this);
    EXPECT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenMissingFiles);
    packet->Close();
    EXPECT_FALSE(packet->AreaWindowState().file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Work("MYBBS.xti")));
  }
}

TEST_F(BlueWaveDamageTest, DamagedContentsOpenAndReadSafely) {
  struct Case {
    const char* what;
    std::function<void(BwPacket&)> build;
    std::function<void(BlueWaveDamageTest&)> damage;
    // Checked after opening: area 1's message 2 as the reader then sees it.
    uint32_t wantLength;
    const char* wantFrom;
  };
  const uint32_t fullLength = uint32_t(std::strlen(" Down on Saturday.\r"));
  const uint32_t firstLength = uint32_t(std::strlen(" Hello Demo User,\rwelcome!\r"));
  // Message 2 runs from its offset to the end of the .DAT, the three texts after it included.
  const uint32_t restOfDat = fullLength + uint32_t(std::strlen(" Thanks.\r How do I read records?\r Byte by byte.\r"));
  auto none = [](BwPacket&) {};
  auto intact = [](BlueWaveDamageTest&) {};
  Case cases[] = {
      {"0-byte .MIX", none, [](auto& t) { t.Truncate("MYBBS.MIX", 0); }, 0, ""},
      {".DAT cut inside message 2", none, [&](auto& t) { t.Truncate("MYBBS.DAT", firstLength + 5); }, 5,
       "Olli Rantanen"},
      {"empty .DAT", none, [](auto& t) { t.Truncate("MYBBS.DAT", 0); }, 0, "Olli Rantanen"},
      {"text offset past the .DAT", [](BwPacket& p) { p.areas[0].messages[1].textOffset = 100000; }, intact, 0,
       "Olli Rantanen"},
      {"negative text offset", [](BwPacket& p) { p.areas[0].messages[1].textOffset = -5; }, intact, 0, "Olli Rantanen"},
      {"text length past the .DAT", [](BwPacket& p) { p.areas[0].messages[1].textLength = 0x7FFFFFFF; }, intact,
       restOfDat, "Olli Rantanen"},
      {"negative text length", [](BwPacket& p) { p.areas[0].messages[1].textLength = -1; }, intact, 0, "Olli Rantanen"},
      {".FTI cut inside message 2", none, [](auto& t) { t.Truncate("MYBBS.FTI", 186 + 100); }, 0, ""},
      {"empty .FTI", none, [](auto& t) { t.Truncate("MYBBS.FTI", 0); }, 0, ""},
      {".MIX claims 600 messages in area 1", none, [](auto& t) { t.Patch("MYBBS.MIX", 6, U16(600)); }, fullLength,
       "Olli Rantanen"},
      {".MIX points past the .FTI", none, [](auto& t) { t.Patch("MYBBS.MIX", 10, U32(0xFFFFFF00u)); }, 0, ""},
      {"fields without their NUL", none,
       [](auto& t) { t.Patch("MYBBS.FTI", 186, std::string(36, 'F') + std::string(36, 'T') + std::string(72, 'S')); },
       fullLength, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
      {"area records cut off", none, [](auto& t) { t.Truncate("MYBBS.INF", 1230 + 80 + 50); }, fullLength,
       "Olli Rantanen"},
      // No area records left, but the index still finds the area.
      {"area records said to be 65535 bytes", none, [](auto& t) { t.Patch("MYBBS.INF", 978, U16(65535)); }, fullLength,
       "Olli Rantanen"},
      {"header said to be 65535 bytes", none, [](auto& t) { t.Patch("MYBBS.INF", 976, U16(65535)); }, fullLength,
       "Olli Rantanen"},
      // Area 1's index record still comes first; the other lies inside the first's extra bytes.
      {"index records said to be 28 bytes", none, [](auto& t) { t.Patch("MYBBS.INF", 980, U16(28)); }, fullLength,
       "Olli Rantanen"},
      {"index records said to be 65535 bytes", none, [](auto& t) { t.Patch("MYBBS.INF", 980, U16(65535)); }, 0, ""},
      {"packet id without its NUL", none, [](auto& t) { t.Patch("MYBBS.INF", 987, std::string(9, 'P')); }, fullLength,
       "Olli Rantanen"},
      {"reader files without their NUL", none, [](auto& t) { t.Patch("MYBBS.INF", 1, std::string(65, 'R')); },
       fullLength, "Olli Rantanen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (packet) packet->Close();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    BwPacket p = SampleBwPacket();
    c.build(p);
    builders::WriteBlueWavePacket(p, work);
    c.damage(*this);
    ASSERT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenOk);
    WalkEverything();
    if (packet->SelectArea("1")) {
      ASSERT_TRUE(packet->SelectMessage(2));
      EXPECT_EQ(packet->selection.textLength, c.wantLength);
      EXPECT_STREQ(model::CurrentHeader().from, c.wantFrom);
    } else {
      EXPECT_EQ(c.wantLength, 0u);
    }
  }
}

// Walking a count the .FTI does not hold (making the flags file does at opening) would take minutes for a
// packet of a few hundred such areas; the count goes no further than the records after the area's first.
TEST_F(BlueWaveDamageTest, IndexCountsStopAtTheEndOfTheMessageRecords) {
  builders::WriteBlueWavePacket(SampleBwPacket(), work);
  Patch("MYBBS.MIX", 6, U16(65535));       // area 1: three messages from record 0
  Patch("MYBBS.MIX", 14 + 6, U16(65535));  // area 3: two messages from record 3
  ASSERT_EQ(OpenPrefix(Work("MYBBS.")), model::kOpenOk);
  EXPECT_EQ(packet->GetMessageCount("1"), 5u);
  EXPECT_EQ(packet->GetMessageCount("3"), 2u);
  EXPECT_EQ(platform::FileSize(Work("MYBBS.xti")), 2 * 5);
  WalkEverything();
}

}  // namespace
