// Packet names longer than DOS allowed (Linux allows them, and real boards' packets have them): packets.inf
// and the restart file keep them whole, files of the older layout still read, and the packet list shows
// them without cutting them to look like another packet's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/formattable.h"
#include "packets/closing.h"
#include "packets/packetinfo.h"
#include "packets/packetlist.h"
#include "packets/restartfile.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

const std::string kTwenty = "LIGHTHOUSE-POINT.SU1";
const std::string kVeryLong = std::string(200, 'L') + ".SU1";

class LongNameTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
  }
  static packets::PacketInfo Record(const std::string& name, int32_t size) {
    packets::PacketInfo r{};
    platform::SetFieldText(r.fileName, name);
    r.packetSize = uint32_t(size);
    r.packetType = 1;
    r.totalMessages = 42;
    platform::SetFieldText(r.replyBaseName, name.substr(0, name.rfind('.')));
    return r;
  }
  static std::vector<packets::PacketInfo> Records() { return testsupport::PacketsInfRecords(); }
  static packets::PacketListEntry Listed(const std::string& name, int64_t size) {
    packets::PacketListEntry e = packets::SplitPacketFileName(name);
    e.fileSize = size;
    return e;
  }
  // The classic 128-byte record of packets.inf, as earlier versions wrote it.
  static std::string ClassicRecord(const std::string& name, int32_t size, uint16_t total) {
    std::string bytes(128, '\0');
    bytes.replace(0, name.size(), name);
    for (int i = 0; i < 4; ++i) bytes[size_t(13 + i)] = char(uint32_t(size) >> (8 * i));
    bytes.replace(17, 9, "described");
    bytes[88] = 4;
    bytes[89] = char(total & 0xFF);
    bytes[90] = char(total >> 8);
    bytes[93] = 25;
    bytes.replace(102, name.size() - 4, name.substr(0, name.size() - 4));
    return bytes;
  }
};

TEST_F(LongNameTest, PacketsInfKeepsWholeNames) {
  {
    packets::PacketsInf inf;
    ASSERT_TRUE(inf.Open());
    ASSERT_TRUE(inf.Write(0, Record(kTwenty, 10)));
    ASSERT_TRUE(inf.Write(0, Record(kVeryLong, 20)));
    ASSERT_TRUE(inf.Write(0, Record("MYBBS.SU1", 30)));
    packets::PacketInfo found{};
    EXPECT_EQ(inf.Find("lighthouse-point.su1", true, &found), 1u);
    EXPECT_EQ(uint16_t(found.totalMessages), 42u);
    EXPECT_EQ(inf.Find(kVeryLong, false), 2u);
    EXPECT_EQ(inf.Find(kVeryLong.substr(0, 12), true), 0u);
  }
  // The list finds each record by the whole name; a cut name is a different packet.
  std::vector<packets::PacketListEntry> entries = {Listed(kTwenty, 10), Listed(kVeryLong, 20),
                                                   Listed("LIGHTHOUSE-P", 30)};
  packets::PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  packets::ReconcilePacketsInf(inf, entries);
  EXPECT_EQ(entries[0].infoRecord, 1u);
  EXPECT_EQ(entries[1].infoRecord, 2u);
  EXPECT_EQ(entries[2].infoRecord, 0u);
  std::vector<packets::PacketInfo> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(platform::FieldText(records[1].fileName), kVeryLong);
  EXPECT_EQ(platform::FieldText(records[1].replyBaseName), kVeryLong.substr(0, 200));
}

TEST_F(LongNameTest, PacketsInfOfTheClassicLayoutStillReads) {
  WriteBytes(Data("packets.inf"), ClassicRecord("MYBBS.SU1", 1234, 300) + ClassicRecord("OTHER.QWK", 99, 7) +
                                      std::string(50, 'z'));  // a last record cut short does not count
  std::vector<packets::PacketInfo> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(platform::FieldText(records[0].fileName), "MYBBS.SU1");
  EXPECT_EQ(packets::PacketSizeOf(records[0]), 1234);
  EXPECT_EQ(platform::FieldText(records[0].description), "described");
  EXPECT_EQ(records[0].packetType, 4);
  EXPECT_EQ(uint16_t(records[0].totalMessages), 300u);
  EXPECT_EQ(records[0].percentRead, 25);
  EXPECT_EQ(platform::FieldText(records[0].replyBaseName), "MYBBS");
  EXPECT_EQ(platform::FieldText(records[1].fileName), "OTHER.QWK");
  EXPECT_EQ(uint16_t(records[1].totalMessages), 7u);

  // Written again in our own layout, which reads the same.
  EXPECT_NE(ReadBytes(Data("packets.inf")).size(), 256u);
  std::vector<packets::PacketInfo> again = Records();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(platform::FieldText(again[1].fileName), "OTHER.QWK");
}

TEST_F(LongNameTest, PacketsInfOfAnUnknownLaterLayoutIsNotTouched) {
  packets::PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  ASSERT_TRUE(inf.Write(0, Record(kTwenty, 10)));
  inf.Close();
  std::string bytes = ReadBytes(Data("packets.inf"));
  bytes[8] = 9;  // a version we do not know
  WriteBytes(Data("packets.inf"), bytes);
  EXPECT_FALSE(inf.Open());
  EXPECT_EQ(ReadBytes(Data("packets.inf")), bytes);
}

TEST_F(LongNameTest, TheRestartFileKeepsTheWholeName) {
  model::OpenPacketState& state = model::PacketState();
  state.packetFileName = kVeryLong;
  state.archiverCode = 1;
  state.repliesLoaded = true;
  packets::CurrentPacketInfo() = Record(kVeryLong, 77);
  ASSERT_TRUE(packets::WriteRestartFile());
  packets::CloseRestartFile();
  const std::string bytes = ReadBytes(packets::RestartFilePath());
  // The first 144 bytes keep their old meaning, the name cut as older versions read it.
  EXPECT_EQ(bytes.substr(0, 13), kVeryLong.substr(0, 12) + '\0');
  EXPECT_EQ(bytes.substr(13, 3), std::string("\x01\x01\x00", 3));

  std::optional<packets::RestartContents> read = packets::ReadRestartFile();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, kVeryLong);
  EXPECT_EQ(read->archiverCode, 1);
  EXPECT_EQ(read->repliesLoaded, 1);
  EXPECT_EQ(platform::FieldText(read->packetInfo.fileName), kVeryLong);
  EXPECT_EQ(uint16_t(read->packetInfo.totalMessages), 42u);

  // A file of the older layout: the name as it was stored, the record from its 128 bytes.
  WriteBytes(packets::RestartFilePath(), std::string("MYBBS.SU1\0\0\0\0\x01\x00\x00", 16) +
                                             ClassicRecord("MYBBS.SU1", 1234, 300));
  read = packets::ReadRestartFile();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "MYBBS.SU1");
  EXPECT_EQ(read->repliesLoaded, 0);
  EXPECT_EQ(uint16_t(read->packetInfo.totalMessages), 300u);
}

TEST_F(LongNameTest, ALongNamedPacketKeepsItsRecordOverTwoClosings) {
  ZipPacket(testsupport::SampleBwPacket(), kTwenty);
  for (int closing = 1; closing <= 2; ++closing) {
    SCOPED_TRACE(closing);
    std::vector<packets::PacketListEntry> entries = packets::CollectPacketListEntries(Dir(config::Cfg().packetDir));
    packets::PacketsInf inf;
    ASSERT_TRUE(inf.Open());
    packets::ReconcilePacketsInf(inf, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].infoRecord, closing == 1 ? 0u : 1u);
    if (entries[0].infoRecord) {
      ASSERT_TRUE(inf.Read(entries[0].infoRecord, packets::CurrentPacketInfo()));
    }
    inf.Close();
    packets::Session().browsedDir = Dir(config::Cfg().packetDir);
    OpenAndStayInMenu(kTwenty);
    ASSERT_TRUE(model::CurrentPacket());
    packets::ClosePacket();
    std::vector<packets::PacketInfo> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(platform::FieldText(records[0].fileName), kTwenty);
    EXPECT_EQ(platform::FieldText(records[0].replyBaseName), "MYBBS");
    EXPECT_EQ(uint16_t(records[0].totalMessages), 5u);
    ResetPacketState();
  }
}

TEST_F(LongNameTest, ARealBoardsLongNamedPacketKeepsItsRecord) {
  const char* dir = std::getenv("COR_REALDATA");
  const std::string real = (dir ? std::string(dir) : std::string(COR_SOURCE_DIR) + "/../shared/realdata") +
                           "/uqwk/UQWKTEST-NOHDR.QWK";
  if (!fs::exists(real)) GTEST_SKIP() << "no real data";
  fs::copy_file(real, Download("UQWKTEST-NOHDR.QWK"));
  OpenAndStayInMenu("UQWKTEST-NOHDR.QWK");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().TypeCode(), formats::kQwk);
  packets::ClosePacket();
  std::vector<packets::PacketListEntry> entries = packets::CollectPacketListEntries(Dir(config::Cfg().packetDir));
  packets::PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  packets::ReconcilePacketsInf(inf, entries);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].infoRecord, 1u);
  packets::PacketInfo record{};
  ASSERT_TRUE(inf.Read(1, record));
  EXPECT_EQ(platform::FieldText(record.fileName), "UQWKTEST-NOHDR.QWK");
  EXPECT_EQ(record.packetType, formats::kQwk);
  EXPECT_EQ(ReadBytes(real), ReadBytes(Download("UQWKTEST-NOHDR.QWK")));
}

TEST_F(LongNameTest, TheListShowsLongNamesWhole) {
  for (const std::string& name : {std::string("UQWKTEST.QWK"), std::string("UQWKTEST-NOHDR.QWK"),
                                  std::string("LIGHTHOUSE.QWK"), kVeryLong})
    WriteBytes(Download(name), "x");
  platform::SetFieldText(config::Cfg().packetFilePatterns, "");
  config::Cfg().packetSortKey = packets::kSortByName;
  console().RecordScreens(true);
  try {
    packets::ShowPacketList("");
  } catch (const platform::KeysExhausted&) {
  }
  auto seen = [&](int y) {
    std::string row;
    for (int x = 5; x <= 47; ++x) row += char(console().CharAt(x, y));
    return row;
  };
  auto date = [&](const std::string& name) { return config::FormatFileDate(platform::FileTime(Download(name))); };
  EXPECT_EQ(seen(6), "LIGHTHOUSE.QWK " + date("LIGHTHOUSE.QWK") + "         1 \xB3");
  EXPECT_EQ(seen(7), std::string(30, 'L') + "\xAF" + "         1 \xB3");
  // The longer name over the date rather than cut to look like the 8.3 one, which stands as ever.
  EXPECT_EQ(seen(8), "UQWKTEST-NOHDR.QWK" + std::string(13, ' ') + "         1 \xB3");
  EXPECT_EQ(seen(9), "UQWKTEST QWK   " + date("UQWKTEST.QWK") + "         1 \xB3");

  // The delete window of the longest stays on the screen and names the packet as far as it can.
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);
  Key(27);
  try {
    packets::ShowPacketList("");
  } catch (const platform::KeysExhausted&) {
  }
  EXPECT_TRUE(console().SawText(config::GetLanguageText(29)));
  EXPECT_TRUE(console().SawText(std::string(40, 'L')));
}

}  // namespace
