#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/configrecord.h"
#include "packets/packetinfo.h"
#include "platform/files.h"
#include "support/fixture.h"

using namespace packets;
using testsupport::TempDir;

namespace {

PacketInfo Record(const std::string& name, int32_t size, uint8_t type = 1, const std::string& replyBase = "") {
  PacketInfo r{};
  platform::SetFieldText(r.fileName, name);
  r.packetSize = uint32_t(size);
  r.packetType = type;
  platform::SetFieldText(r.replyBaseName, replyBase.empty() ? name.substr(0, name.rfind('.')) : replyBase);
  return r;
}

PacketListEntry Listed(const std::string& name, int64_t size) {
  PacketListEntry e;
  size_t dot = name.rfind('.');
  e.baseName = name.substr(0, dot);
  e.extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  e.fileSize = size;
  return e;
}

std::vector<std::string> RecordNames(PacketsInf& inf) {
  std::vector<std::string> names;
  PacketInfo r{};
  for (uint32_t n = 1; inf.Read(n, r); ++n) names.push_back(platform::FieldText(r.fileName));
  return names;
}

void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

class PacketsInfTest : public testsupport::ProgramTest {
 protected:
  TempDir data, replies;
  void SetUp() override {
    ProgramTest::SetUp();
    config::SetConfigDefaults(config::Cfg(), "/tmp/corvalind-test/");
    platform::SetFieldText(config::Cfg().dataDir, data.dir());
    platform::SetFieldText(config::Cfg().replyPacketDir, replies.dir());
  }
};

}  // namespace

TEST(PacketInfoRecord, FieldsLieWhereTheFileHasThem) {
  PacketInfo r{};
  platform::SetFieldText(r.fileName, "MYBBS.SU1");
  r.packetSize = uint32_t(-2);
  platform::SetFieldText(r.description, "weekend mail");
  r.packetType = 4;
  r.totalMessages = 0x1234;
  r.personalMessages = 0x0102;
  r.percentRead = 55;
  r.keptUnpacked = 1;
  r.packetSerial = uint16_t(int16_t(-3));
  r.packetTime = 0x11223344;
  r.archiverType = 2;
  platform::SetFieldText(r.replyBaseName, "MYBBS");
  EXPECT_EQ(PacketSizeOf(r), -2);
  EXPECT_EQ(PacketSerialOf(r), -3);

  // The classic layout (older files, and the restart file's first part), and our own with whole names.
  struct Layout {
    size_t size, packetSize, description, packetType, totals, percentRead, serial, time, archiver, replyBase;
  };
  const Layout classic{128, 13, 17, 88, 89, 93, 95, 97, 101, 102};
  const Layout ours{601, 256, 260, 331, 332, 336, 338, 340, 344, 345};
  for (const Layout& l : {classic, ours}) {
    SCOPED_TRACE(l.size);
    std::vector<uint8_t> bytes(l.size);
    if (l.size == classic.size)
      platform::RecordToBytes(ToClassic(r), bytes.data());
    else
      platform::RecordToBytes(r, bytes.data());
    const uint8_t* b = bytes.data();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b)), "MYBBS.SU1");
    EXPECT_EQ(b[l.packetSize], 0xFE);
    EXPECT_EQ(b[l.packetSize + 3], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + l.description)), "weekend mail");
    EXPECT_EQ(b[l.packetType], 4);
    EXPECT_EQ(b[l.totals], 0x34);
    EXPECT_EQ(b[l.totals + 1], 0x12);
    EXPECT_EQ(b[l.totals + 2], 0x02);
    EXPECT_EQ(b[l.percentRead], 55);
    EXPECT_EQ(b[l.percentRead + 1], 1);
    EXPECT_EQ(b[l.serial], 0xFD);
    EXPECT_EQ(b[l.time], 0x44);
    EXPECT_EQ(b[l.time + 3], 0x11);
    EXPECT_EQ(b[l.archiver], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + l.replyBase)), "MYBBS");
  }
  const PacketInfo back = FromClassic(ToClassic(r));
  EXPECT_EQ(std::memcmp(&r, &back, sizeof r), 0);
}

TEST_F(PacketsInfTest, CreatesReadsWritesRemovesAndFinds) {
  PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  EXPECT_EQ(platform::FileSize(data.file("packets.inf")), int64_t(kPacketsInfHeaderSize));
  ASSERT_TRUE(inf.Write(0, Record("A.SU1", 10)));
  ASSERT_TRUE(inf.Write(0, Record("b.mo1", 20)));
  ASSERT_TRUE(inf.Write(3, Record("C.TU1", 30)));
  EXPECT_FALSE(inf.Write(5, Record("D.TU1", 30)));  // no gaps
  EXPECT_EQ(inf.Count(), 3u);

  PacketInfo found{};
  EXPECT_EQ(inf.Find("B.MO1", false), 0u);  // closing matches case exactly
  EXPECT_EQ(inf.Find("B.MO1", true, &found), 2u);
  EXPECT_EQ(PacketSizeOf(found), 20);
  EXPECT_EQ(inf.Find("b.mo1", false), 2u);

  ASSERT_TRUE(inf.Remove(1));
  EXPECT_EQ(RecordNames(inf), (std::vector<std::string>{"b.mo1", "C.TU1"}));
  ASSERT_TRUE(inf.Remove(2));  // the last record: only shortened
  EXPECT_EQ(RecordNames(inf), (std::vector<std::string>{"b.mo1"}));
  EXPECT_EQ(platform::FileSize(data.file("packets.inf")), int64_t(kPacketsInfHeaderSize + kPacketInfoRecordSize));
  EXPECT_FALSE(inf.Remove(2));
}

TEST_F(PacketsInfTest, TruncatedLastRecordIsIgnoredAndOverwrittenByAnAppend) {
  {
    PacketsInf inf;
    ASSERT_TRUE(inf.Open());
    ASSERT_TRUE(inf.Write(0, Record("A.SU1", 10)));
  }
  {
    std::ofstream out(data.file("packets.inf"), std::ios::binary | std::ios::app);
    out << std::string(50, 'z');
  }
  PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  EXPECT_EQ(inf.Count(), 1u);
  PacketInfo r{};
  EXPECT_FALSE(inf.Read(2, r));
  ASSERT_TRUE(inf.Write(0, Record("B.SU1", 20)));
  EXPECT_EQ(platform::FileSize(data.file("packets.inf")), int64_t(kPacketsInfHeaderSize + 2 * kPacketInfoRecordSize));
  EXPECT_EQ(RecordNames(inf), (std::vector<std::string>{"A.SU1", "B.SU1"}));
}

TEST_F(PacketsInfTest, ReconcilingDropsStaleRecordsAndRenumbersTheEntries) {
  PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  PacketInfo kept = Record("OLD.SU1", 500);
  kept.keptUnpacked = 1;
  inf.Write(0, Record("GONE.MO1", 100));   // 1: its packet is no longer there
  inf.Write(0, Record("GROWN.TU1", 100));  // 2: the packet changed size
  inf.Write(0, Record("same.we1", 300));   // 3: listed as SAME.WE1
  inf.Write(0, Record("", 0));             // 4: a free record
  inf.Write(0, kept);                      // 5

  std::vector<PacketListEntry> entries = {Listed("GROWN.TU1", 101), Listed("OLD.SU1", 500),
                                          Listed("SAME.WE1", 300), Listed("NEW.TH1", 7)};
  ReconcilePacketsInf(inf, entries);

  EXPECT_EQ(RecordNames(inf), (std::vector<std::string>{"same.we1", "OLD.SU1"}));
  EXPECT_EQ(platform::FileSize(data.file("packets.inf")), int64_t(kPacketsInfHeaderSize + 2 * kPacketInfoRecordSize));
  EXPECT_EQ(entries[0].infoRecord, 0u);
  EXPECT_EQ(entries[1].infoRecord, 2u);
  EXPECT_EQ(entries[2].infoRecord, 1u);
  EXPECT_EQ(entries[3].infoRecord, 0u);
  PacketInfo r{};
  ASSERT_TRUE(inf.Read(2, r));
  EXPECT_EQ(r.keptUnpacked, 0);
}

TEST_F(PacketsInfTest, ReconcilingFindsTheReplyPacketOfEachType) {
  Touch(replies.file("MYBBS.new"));
  Touch(replies.file("qbbs.REP"));
  Touch(replies.file("returnab.zip"));
  const struct {
    PacketInfo record;
    bool replyExists;
  } cases[] = {
      {Record("MYBBS.SU1", 1, 1), true},
      {Record("OTHER.SU1", 1, 1), false},
      {Record("QBBS.QWK", 1, 4), true},
      {Record("QBBS.001", 1, 2, "QBBS"), false},  // Hippo wants .hra
      {Record("omenab.001", 1, 3), true},
      {Record("omencd.001", 1, 3), false},
      {Record("EVIL.SU1", 1, 1, "../MYBBS"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::FieldText(c.record.fileName));
    EXPECT_EQ(ReplyPacketExists(c.record), c.replyExists);
  }

  PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  inf.Write(0, Record("MYBBS.SU1", 40));
  std::vector<PacketListEntry> entries = {Listed("MYBBS.SU1", 40)};
  ReconcilePacketsInf(inf, entries);
  EXPECT_TRUE(entries[0].replyExists);
}

TEST_F(PacketsInfTest, StoringAtCloseReplacesTheExactNameOrAppends) {
  PacketInfo first = Record("MYBBS.SU1", 10);
  ASSERT_TRUE(StorePacketInfo(first));
  first.totalMessages = 42;
  ASSERT_TRUE(StorePacketInfo(first));
  ASSERT_TRUE(StorePacketInfo(Record("mybbs.su1", 11)));
  PacketsInf inf;
  ASSERT_TRUE(inf.Open());
  EXPECT_EQ(RecordNames(inf), (std::vector<std::string>{"MYBBS.SU1", "mybbs.su1"}));
  PacketInfo r{};
  ASSERT_TRUE(inf.Read(1, r));
  EXPECT_EQ(uint16_t(r.totalMessages), 42);
}

TEST(PacketNames, OnlyPlainNamesPass) {
  using namespace std::string_view_literals;
  for (const char* good : {"MYBBS.SU1", "a", "x.y.z"}) EXPECT_TRUE(platform::IsPlainFileName(good)) << good;
  for (std::string_view bad : {""sv, "."sv, ".."sv, "../x"sv, "a/b"sv, "a..b"sv, "/etc"sv, "a\\b"sv, "a\0b"sv})
    EXPECT_FALSE(platform::IsPlainFileName(bad)) << bad;
}
