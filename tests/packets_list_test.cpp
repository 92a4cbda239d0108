#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "packets/packetinfo.h"
#include "packets/packetlist.h"
#include "packets/session.h"
#include "platform/files.h"
#include "support/fixture.h"
#include "support/help.h"

using config::ColourEntry;
using namespace packets;
using testsupport::TempDir;

namespace {

struct Arrival {
  const char* name;
  int64_t time;
  bool directory;
};

std::vector<std::string> Sorted(const std::vector<Arrival>& arrivals, uint8_t key) {
  std::vector<PacketListEntry> list;
  for (const Arrival& a : arrivals) {
    PacketListEntry e = SplitPacketFileName(a.name);
    e.fileTime = a.time;
    e.fileSize = a.directory ? -1 : 1;
    InsertPacketListEntry(list, e, key);
  }
  std::vector<std::string> names;
  for (const PacketListEntry& e : list) names.push_back(e.FullName());
  return names;
}

}  // namespace

TEST(PacketListSort, EachKeyPlacesArrivalsByItsRule) {
  using Names = std::vector<std::string>;
  const std::vector<Arrival> byTime = {{"A.SU1", 5, false}, {"B.SU1", 10, false}, {"C.SU1", 3, false},
                                       {"D.SU1", 10, false}};
  const std::vector<Arrival> withDirectories = {
      {"..", 1, true}, {"zz", 1, true}, {"a.su1", 5, false}, {"mm", 1, true}, {"b.su1", 9, false}};
  const struct {
    uint8_t key;
    std::vector<Arrival> arrivals;
    Names order;
  } cases[] = {
      // Newest first; of two equal times the one found first stays first.
      {kSortByDate, byTime, {"B.SU1", "D.SU1", "A.SU1", "C.SU1"}},
      {0, byTime, {"B.SU1", "D.SU1", "A.SU1", "C.SU1"}},
      {7, byTime, {"B.SU1", "D.SU1", "A.SU1", "C.SU1"}},
      {kSortByName,
       {{"c.su1", 1, false}, {"A.SU1", 1, false}, {"b.Su1", 1, false}, {"a.mo1", 1, false}},
       {"a.mo1", "A.SU1", "b.Su1", "c.su1"}},
      // Equal extensions arriving at the end keep their order (x before b); inside, base names decide.
      {kSortByExtension,
       {{"x.su1", 1, false},
        {"a.mo1", 1, false},
        {"b.su1", 1, false},
        {"c.fr1", 1, false},
        {"m.mo1", 1, false},
        {"b.mo1", 1, false}},
       {"c.fr1", "a.mo1", "b.mo1", "m.mo1", "x.su1", "b.su1"}},
      {kSortByExtension, {{"b.zip", 1, false}, {"a.zip", 1, false}, {"noext", 1, false}},
       {"noext", "b.zip", "a.zip"}},
      // Directories keep name order among themselves behind the files.
      {kSortByDate, withDirectories, {"b.su1", "a.su1", "..", "mm", "zz"}},
      {kSortByName, withDirectories, {"a.su1", "b.su1", "..", "mm", "zz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << int(c.key) << ", first " << c.arrivals[0].name);
    EXPECT_EQ(Sorted(c.arrivals, c.key), c.order);
  }
}

TEST(PacketListNames, SplitAndDirectoryWalk) {
  const struct {
    const char* name;
    const char* base;
    const char* extension;
  } splits[] = {{"MYBBS.SU1", "MYBBS", "SU1"}, {"a.b.zip", "a.b", "zip"}, {"NOEXT", "NOEXT", ""}, {"..", "..", ""}};
  for (const auto& s : splits) {
    PacketListEntry e = SplitPacketFileName(s.name);
    EXPECT_EQ(e.baseName, s.base) << s.name;
    EXPECT_EQ(e.extension, s.extension) << s.name;
    EXPECT_EQ(e.FullName(), s.name);
  }
  const struct {
    const char* dir;
    const char* name;
    const char* result;
  } walks[] = {{"/home/u/down/", "old", "/home/u/down/old/"},
               {"/home/u/down/old/", "..", "/home/u/down/"},
               {"/down/", "..", "/"},
               {"/", "..", "/"}};
  for (const auto& w : walks) EXPECT_EQ(EnterDirectory(w.dir, w.name), w.result) << w.dir << " " << w.name;
}

class PacketListTest : public testsupport::ScreenTest {
 protected:
  TempDir packets, data, replies, work, replyWork;

  void SetUp() override {
    ScreenTest::SetUp();
    config::ConfigRecord& c = config::Cfg();
    platform::SetFieldText(c.packetDir, packets.dir());
    platform::SetFieldText(c.dataDir, data.dir());
    platform::SetFieldText(c.replyPacketDir, replies.dir());
    platform::SetFieldText(c.workDir, work.dir());
    platform::SetFieldText(c.replyWorkDir, replyWork.dir());
    platform::SetFieldText(c.packetFilePatterns, "*.SU? *.MO?");
    c.packetSortKey = kSortByDate;
    c.packetFlags = 0;
    CurrentPacketInfo() = PacketInfo{};
    Session() = PacketSession{};
  }

  static void WriteFile(const std::string& path, size_t size, int64_t time = 0) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    if (time) platform::SetFileTime(path, time);
  }
  static PacketInfo Record(const std::string& name, int32_t size) {
    PacketInfo r{};
    platform::SetFieldText(r.fileName, name);
    r.packetSize = uint32_t(size);
    r.packetType = 1;
    platform::SetFieldText(r.replyBaseName, name.substr(0, name.rfind('.')));
    return r;
  }
  static void AddRecords(const std::vector<PacketInfo>& records) {
    PacketsInf inf;
    ASSERT_TRUE(inf.Open());
    for (const PacketInfo& r : records) ASSERT_TRUE(inf.Write(0, r));
  }
  static std::vector<std::string> RecordNames() {
    PacketsInf inf;
    std::vector<std::string> names;
    if (!inf.Open()) return names;
    PacketInfo r{};
    for (uint32_t n = 1; inf.Read(n, r); ++n) names.push_back(platform::FieldText(r.fileName));
    return names;
  }
  // Text of the presented row from column x (1-based): what the user saw when the list waited.
  std::string Seen(int x, int y, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += char(console().CharAt(x + int(i), y));
    return out;
  }
  // Runs the list until it waits for a key the test did not give.
  void RunUntilItWaits() { EXPECT_THROW(ShowPacketList(""), platform::KeysExhausted); }

  static constexpr int64_t kOlder = 1600000000, kNewer = 1600086400;
};

TEST_F(PacketListTest, RowsShowRecordStatisticsOrThePlaceholder) {
  WriteFile(packets.file("NEW.MO1"), 7, kNewer);
  WriteFile(packets.file("MYBBS.SU1"), 40, kOlder);
  WriteFile(packets.file("README.TXT"), 3);
  WriteFile(replies.file("MYBBS.new"), 1);
  PacketInfo mine = Record("mybbs.su1", 40);  // matched ignoring case
  mine.totalMessages = 120;
  mine.personalMessages = 3;
  mine.percentRead = 50;
  platform::SetFieldText(mine.description, "Weekend mail");
  AddRecords({Record("GONE.TU1", 10), mine, Record("NEW.MO1", 8)});

  RunUntilItWaits();

  const uint8_t bar = config::GetColour(ColourEntry::PacketListBar);
  // Newest first: NEW.MO1 lost its record (the size changed) and shows the placeholder.
  EXPECT_EQ(Seen(5, 6, 12), "NEW      MO1");
  EXPECT_EQ(Seen(20, 6, 16), config::FormatFileDate(kNewer));
  EXPECT_EQ(Seen(36, 6, 12), "         7 \xB3");
  EXPECT_EQ(Seen(49, 6, 28), "\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4");
  EXPECT_EQ(console().AttrAt(5, 6), bar);
  EXPECT_EQ(Seen(5, 7, 12), "MYBBS    SU1");
  const std::string statistics = "        40 \xB3   120     3  50%  Bwave Yes";
  EXPECT_EQ(Seen(36, 7, statistics.size()), statistics);
  EXPECT_EQ(console().AttrAt(5, 7), config::GetColour(ColourEntry::PacketListRow));
  EXPECT_EQ(console().AttrAt(49, 7), config::GetColour(ColourEntry::PacketListMessages));
  EXPECT_EQ(console().AttrAt(67, 7), config::GetColour(ColourEntry::PacketListFormat));
  EXPECT_EQ(Seen(5, 8, 10), std::string(10, ' '));  // README.TXT matches no pattern
  EXPECT_EQ(Seen(1, 25, 12), "Weekend mail");  // the description of the row drawn last
  EXPECT_EQ(Seen(5, 4, 4), "Name");
  const std::string help = std::string(" ") + config::GetLanguageText(321) + " ";
  EXPECT_EQ(Seen(ui::CentredColumn(help.size()), 23, help.size()), help);

  EXPECT_EQ(RecordNames(), std::vector<std::string>{"mybbs.su1"});
}

// A damaged record's share of read messages past 100 shows as 100%.
TEST_F(PacketListTest, ReadShareOfADamagedRecordIsAtMostAHundred) {
  WriteFile(packets.file("MYBBS.SU1"), 40, kOlder);
  PacketInfo mine = Record("MYBBS.SU1", 40);
  mine.percentRead = 250;
  AddRecords({mine});
  RunUntilItWaits();
  EXPECT_EQ(Seen(61, 6, 4), "100%");
}

TEST_F(PacketListTest, EscLeavesWithTheScreenPutBack) {
  WriteFile(packets.file("MYBBS.SU1"), 40);
  ui::PutText(10, 10, "behind", 0x07);
  Key(27);
  ShowPacketList("");
  EXPECT_EQ(Row(10).substr(9, 6), "behind");
  EXPECT_TRUE(RecordNames().empty());
}

TEST_F(PacketListTest, F1ListsTheListKeys) {
  WriteFile(packets.file("MYBBS.SU1"), 40);
  console().RecordScreens(true);
  Ext(ui::scan::F1);
  Key(27);  // the help goes
  Key(27);  // the list goes
  ShowPacketList("");
  EXPECT_EQ(console().PendingInput(), 0u);
  const std::string screen = "Packet list";
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Up, Down", "Move the bar"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "PgUp, PgDn", "A page up or down"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Enter", "Open the packet, or go into the directory"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Delete", "Delete the packet or its reply packet"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Esc", "Back to the main menu"));
}

TEST_F(PacketListTest, DeleteWindowRemovesThePacketAndItsReplyPacket) {
  WriteFile(packets.file("MYBBS.SU1"), 40, kNewer);
  WriteFile(packets.file("OTHER.MO1"), 5, kOlder);
  WriteFile(replies.file("MYBBS.new"), 1);
  AddRecords({Record("MYBBS.SU1", 40)});
  console().RecordScreens(true);
  Ext(ui::scan::Delete);
  Keys("r\r");  // the packet starts marked; mark the reply packet too
  RunUntilItWaits();

  EXPECT_TRUE(console().SawText(config::GetLanguageText(29)));
  EXPECT_TRUE(console().SawText("MYBBS.new"));
  EXPECT_EQ(platform::FileSize(packets.file("MYBBS.SU1")), -1);
  EXPECT_EQ(platform::FileSize(replies.file("MYBBS.new")), -1);
  EXPECT_EQ(Seen(5, 6, 12), "OTHER    MO1");
  EXPECT_EQ(Seen(5, 7, 12), std::string(12, ' '));
}

TEST_F(PacketListTest, DeleteWindowKeepsWhatIsUnmarkedOrDisabled) {
  WriteFile(packets.file("OTHER.MO1"), 5);
  WriteFile(replies.file("OTHER.new"), 1);
  // No record: the reply packet is "(none)" and its letter does nothing; unmarking the packet keeps it.
  console().RecordScreens(true);
  Ext(ui::scan::Delete);
  Keys("rm\r");
  RunUntilItWaits();
  EXPECT_TRUE(console().SawText("(none)"));
  EXPECT_GE(platform::FileSize(packets.file("OTHER.MO1")), 0);
  EXPECT_GE(platform::FileSize(replies.file("OTHER.new")), 0);

  Ext(ui::scan::Delete);
  Key(27);
  RunUntilItWaits();
  EXPECT_GE(platform::FileSize(packets.file("OTHER.MO1")), 0);
}

TEST_F(PacketListTest, DeletingTheLastPacketSaysTheDirectoryIsEmpty) {
  WriteFile(packets.file("ONLY.SU1"), 5);
  console().RecordScreens(true);
  Ext(ui::scan::Delete);
  Keys("\r");
  Keys(" ");  // ends the two-second notice
  ShowPacketList("");
  EXPECT_EQ(platform::FileSize(packets.file("ONLY.SU1")), -1);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(38)));
}

TEST_F(PacketListTest, ListsNumberedPacketsAndWalksIntoDirectories) {
  config::Cfg().packetFlags = config::kListDirectories;
  WriteFile(packets.file("MYBBS.001"), 5, kNewer);  // matches no pattern, but is numbered
  WriteFile(packets.file("NOTES.12"), 5);
  std::filesystem::create_directory(packets.path() / "old");
  WriteFile(packets.file("old/ARCHIVE.SU1"), 9);
  AddRecords({Record("ARCHIVE.SU1", 9)});  // not of the download directory: dropped there

  std::vector<PacketListEntry> top = CollectPacketListEntries(packets.dir());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].FullName(), "MYBBS.001");
  EXPECT_EQ(top[1].FullName(), "..");
  EXPECT_EQ(top[2].FullName(), "old");
  EXPECT_TRUE(top[2].IsDirectory());

  console().RecordScreens(true);
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);  // on a directory: only a message
  Keys(" ");
  Ext(ui::scan::Down);
  Keys("\r");  // into old/
  RunUntilItWaits();
  EXPECT_TRUE(console().SawText(config::GetLanguageText(275)));
  EXPECT_EQ(Seen(5, 6, 12), "ARCHIVE  SU1");
  EXPECT_EQ(Seen(41, 7, 5), "<DIR>");
  EXPECT_EQ(Seen(49, 6, 5), "\xC4\xC4\xC4\xC4\xC4");
  EXPECT_TRUE(RecordNames().empty());
}

TEST_F(PacketListTest, EnterOpensThePacketWithItsRecord) {
  WriteFile(packets.file("JUNK.SU1"), 12);
  PacketInfo record = Record("JUNK.SU1", 12);
  platform::SetFieldText(record.description, "not a packet");
  AddRecords({record});
  console().RecordScreens(true);
  Keys("\r");
  Keys(" ");  // closes the failure window of the opener
  ShowPacketList("");
  EXPECT_EQ(Session().browsedDir, packets.dir());
  EXPECT_EQ(platform::FieldText(CurrentPacketInfo().description), "not a packet");
  // No archiver knows the file, and no user-defined one is set up.
  EXPECT_TRUE(console().SawText("Could not unpack JUNK.SU1"));
}

TEST_F(PacketListTest, NamedPacketOpensAtOnceWithAZeroedRecord) {
  WriteFile(packets.file("JUNK.SU1"), 12);
  platform::SetFieldText(CurrentPacketInfo().description, "left over");
  console().RecordScreens(true);
  Keys(" ");
  ShowPacketList("JUNK.SU1");
  EXPECT_EQ(platform::FieldText(CurrentPacketInfo().description), "");
  EXPECT_TRUE(console().SawText("Could not unpack JUNK.SU1"));
  EXPECT_FALSE(console().SawText(config::GetLanguageText(9)));

  Keys(" ");
  ShowPacketList("../JUNK.SU1");  // a name with a path is refused
  EXPECT_EQ(Session().browsedDir, packets.dir());
}

TEST_F(PacketListTest, WithoutPacketsInfTheListIsNotShown) {
  WriteFile(packets.file("MYBBS.SU1"), 40);
  platform::SetFieldText(config::Cfg().dataDir, data.dir() + "missing/");
  console().RecordScreens(true);
  Keys(" ");
  ShowPacketList("");
  EXPECT_TRUE(console().SawText("Could not create packets.inf!"));
  EXPECT_FALSE(console().SawText(config::GetLanguageText(9)));
}
