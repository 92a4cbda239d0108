// The Blue Wave packet builder writes the files a board sends, byte for byte; the tests of the reader
// stand on it, so its bytes are checked here at their offsets.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"

namespace {

using builders::BwPacket;
using testsupport::ReadBytes;
using testsupport::TempDir;

uint32_t U16At(const std::string& s, size_t at) { return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8; }
uint32_t U32At(const std::string& s, size_t at) { return U16At(s, at) | U16At(s, at + 2) << 16; }
std::string TextAt(const std::string& s, size_t at) { return std::string(s.c_str() + at); }

BwPacket SmallPacket() {
  BwPacket p = testsupport::SampleBwPacket();
  p.readerFiles = {"MYBBS.NWS"};
  p.controlFlags = 0x0002;
  p.netmailFlags = 0x1002;
  p.files = {{"MYBBS.NWS", "news\r\n"}};
  return p;
}

TEST(BlueWaveBuilderTest, InfHeaderAndAreaRecords) {
  TempDir dir;
  auto files = builders::WriteBlueWavePacket(SmallPacket(), dir.dir());
  ASSERT_EQ(files.size(), 5u);
  const std::string inf = ReadBytes(dir.file("MYBBS.INF"));
  ASSERT_EQ(inf.size(), 1230u + 3 * 80);
  EXPECT_EQ(uint8_t(inf[0]), 3);
  EXPECT_EQ(TextAt(inf, 1), "MYBBS.NWS");
  EXPECT_EQ(TextAt(inf, 76), "Demo User");
  EXPECT_EQ(TextAt(inf, 119), "Demo");
  EXPECT_EQ(U16At(inf, 184), 2u);
  EXPECT_EQ(U16At(inf, 186), 201u);
  EXPECT_EQ(TextAt(inf, 192), "Marta Lindqvist");
  EXPECT_EQ(U16At(inf, 233), 0x0002u);
  EXPECT_EQ(TextAt(inf, 235), "Lighthouse Point BBS");
  EXPECT_EQ(uint8_t(inf[300]), 5);
  EXPECT_EQ(U16At(inf, 969), 0x1002u);
  EXPECT_EQ(uint8_t(inf[975]), 1);
  EXPECT_EQ(U16At(inf, 976), 1230u);
  EXPECT_EQ(U16At(inf, 978), 80u);
  EXPECT_EQ(U16At(inf, 980), 14u);
  EXPECT_EQ(U16At(inf, 982), 186u);
  EXPECT_EQ(uint8_t(inf[985]), 35);
  EXPECT_EQ(uint8_t(inf[986]), 71);
  EXPECT_EQ(inf.substr(987, 9), std::string("\x05MYBBS\0\0\0", 9));
  // Area 3 at 1230 + 2 x 80.
  EXPECT_EQ(TextAt(inf, 1390), "3");
  EXPECT_EQ(TextAt(inf, 1396), "C_ECHO");
  EXPECT_EQ(TextAt(inf, 1417), "C Programming");
  EXPECT_EQ(U16At(inf, 1467), uint32_t(builders::kBwAreaActive | builders::kBwAreaEcho));
  EXPECT_EQ(uint8_t(inf[1469]), 0);
}

TEST(BlueWaveBuilderTest, IndexRecordsAndTexts) {
  TempDir dir;
  ASSERT_FALSE(builders::WriteBlueWavePacket(SmallPacket(), dir.dir()).empty());
  const std::string mix = ReadBytes(dir.file("MYBBS.MIX"));
  ASSERT_EQ(mix.size(), 2u * 14);  // the area without messages has no index record
  EXPECT_EQ(TextAt(mix, 0), "1");
  EXPECT_EQ(U16At(mix, 6), 3u);
  EXPECT_EQ(U16At(mix, 8), 1u);
  EXPECT_EQ(U32At(mix, 10), 0u);
  EXPECT_EQ(TextAt(mix, 14), "3");
  EXPECT_EQ(U16At(mix, 20), 2u);
  EXPECT_EQ(U16At(mix, 22), 1u);  // to "DEMO", the alias in another case
  EXPECT_EQ(U32At(mix, 24), 3u * 186);

  const std::string fti = ReadBytes(dir.file("MYBBS.FTI"));
  const std::string dat = ReadBytes(dir.file("MYBBS.DAT"));
  ASSERT_EQ(fti.size(), 5u * 186);
  EXPECT_EQ(TextAt(fti, 0), "Marta Lindqvist");
  EXPECT_EQ(TextAt(fti, 36), "Demo User");
  EXPECT_EQ(TextAt(fti, 72), "Welcome");
  EXPECT_EQ(TextAt(fti, 144), "10 Mar 24 09:15:00");
  EXPECT_EQ(U16At(fti, 164), 101u);
  EXPECT_EQ(U16At(fti, 168), 103u);
  EXPECT_EQ(U16At(fti, 178), 0x0001u);
  EXPECT_EQ(U16At(fti, 180), 2u);
  EXPECT_EQ(U16At(fti, 184), 7u);
  EXPECT_EQ(U16At(fti, 2 * 186 + 166), 102u);
  const size_t last = 4 * 186;
  EXPECT_EQ(dat.substr(U32At(fti, last + 170), U32At(fti, last + 174)), " Byte by byte.\r");
  EXPECT_EQ(dat.substr(0, 27), " Hello Demo User,\rwelcome!\r");
  EXPECT_EQ(U32At(fti, last + 170) + U32At(fti, last + 174), dat.size());
}

TEST(BlueWaveBuilderTest, ZippedPacketHoldsTheSameFiles) {
  TempDir dir;
  const std::string archive = dir.file(builders::BlueWavePacketName("MYBBS", 0, 1));
  EXPECT_EQ(archive, dir.file("MYBBS.SU1"));
  std::filesystem::create_directories(dir.file("build"));
  std::filesystem::create_directories(dir.file("out"));
  ASSERT_TRUE(builders::ZipBlueWavePacket(SmallPacket(), dir.file("build") + "/", archive));
  ASSERT_EQ(platform::RunArgv({"unzip", "-q", archive, "-d", dir.file("out")}, true), 0);
  for (const char* name : {"MYBBS.INF", "MYBBS.MIX", "MYBBS.FTI", "MYBBS.DAT", "MYBBS.NWS"})
    EXPECT_EQ(ReadBytes(dir.file("out/") + name), ReadBytes(dir.file("build/") + name)) << name;
  EXPECT_EQ(builders::BlueWavePacketName("NORTHPT", 1, 1), "NORTHPT.MO1");
  EXPECT_EQ(builders::BlueWavePacketName("X", 6, 0), "X.SA0");
}

}  // namespace
