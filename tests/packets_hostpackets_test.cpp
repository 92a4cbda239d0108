#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "packets/hostpackets.h"
#include "platform/files.h"
#include "support/fixture.h"

using config::ColourEntry;
using namespace packets;
using testsupport::TempDir;

namespace {

class HostPacketsTest : public testsupport::ScreenTest {
 protected:
  TempDir data, replies;
  void SetUp() override {
    ScreenTest::SetUp();
    platform::SetFieldText(config::Cfg().dataDir, data.dir());
    platform::SetFieldText(config::Cfg().replyPacketDir, replies.dir());
  }
  // A host information file: the 1230-byte block with its type byte and the board's name.
  void Host(const std::string& name, uint8_t type, const std::string& board, size_t size = 1230) {
    std::string block(size, '\0');
    if (size > 0) block[0] = char(type);
    if (size > 235) block.replace(235, std::min(board.size(), size - 235), board.substr(0, size - 235));
    std::ofstream(data.file(name), std::ios::binary) << block;
  }
  static void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }
  std::string Seen(int x, int y, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += char(console().CharAt(x + int(i), y));
    return out;
  }
};

}  // namespace

TEST_F(HostPacketsTest, CollectsCompleteHostFilesSortedAndMarked) {
  Host("zbbs.inf", 1, "Zeta Board with a name longer than thirty characters");
  Host("ABBS.INF", 0, "Alpha QWK");
  Host("ab.inf", 253, "Omen Board");
  Host("hip.inf", 254, "Hippo");
  Host("short.inf", 1, "Short", 1229);
  Host("packets.inf", 1, "not a board");
  Host("localjam.inf", 250, "Local bases");  // no reply packet to build, but settings of its own
  Touch(replies.file("zbbs.NEW"));
  Touch(replies.file("returnab.zip"));
  Touch(data.file("ABBS.ini"));

  std::vector<HostInfoEntry> entries = CollectHostPackets(false);
  ASSERT_EQ(entries.size(), 4u);
  const struct {
    const char* base;
    uint8_t type;
    const char* description;
    bool mark;
    const char* reply;
  } expected[] = {
      {"AB", 253, "Omen Board", true, "returnab.zip"},
      {"ABBS", 0, "Alpha QWK", false, "ABBS.rep"},
      {"HIP", 254, "Hippo", false, "HIP.hra"},
      {"ZBBS", 1, "Zeta Board with a name longer ", true, "ZBBS.new"},
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].base);
    EXPECT_EQ(entries[i].baseName, expected[i].base);
    EXPECT_EQ(entries[i].hostType, expected[i].type);
    EXPECT_EQ(entries[i].hostDescription, expected[i].description);
    EXPECT_EQ(entries[i].mark, expected[i].mark);
    EXPECT_EQ(HostReplyPacketName(entries[i]), expected[i].reply);
  }
  std::vector<HostInfoEntry> byIni = CollectHostPackets(true);
  ASSERT_EQ(byIni.size(), 5u);
  EXPECT_TRUE(byIni[1].mark);
  EXPECT_FALSE(byIni[0].mark);
  EXPECT_EQ(byIni[3].baseName, "LOCALJAM");
  EXPECT_FALSE(byIni[4].mark);
}

TEST_F(HostPacketsTest, ListShowsTheBoardsAndReturnsTheChosenName) {
  Host("mybbs.inf", 1, "My Board");
  Host("qbbs.inf", 0, "Q Board");
  Touch(replies.file("MYBBS.new"));
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);  // stays on the last entry
  EXPECT_THROW(ChooseHostPacket(false), platform::KeysExhausted);
  EXPECT_EQ(Seen(37, 6, 18), "*MYBBS    My Board");
  EXPECT_EQ(Seen(37, 7, 18), " QBBS     Q Board ");
  EXPECT_EQ(console().AttrAt(40, 7), config::GetColour(ColourEntry::HostListBar));
  EXPECT_EQ(console().AttrAt(40, 6), config::GetColour(ColourEntry::HostListName));

  Ext(ui::scan::Down);
  Keys("\r");
  EXPECT_EQ(ChooseHostPacket(false), std::optional<std::string>("QBBS"));
  Key(27);
  EXPECT_EQ(ChooseHostPacket(false), std::nullopt);
}

TEST_F(HostPacketsTest, NoBoardsShowsTheNoticeAndReturnsNothing) {
  console().RecordScreens(true);
  Keys(" ");
  EXPECT_EQ(ChooseHostPacket(true), std::nullopt);
  EXPECT_TRUE(console().SawText("No mail packets found"));
}

TEST_F(HostPacketsTest, DeleteWhatRemovesTheMarkedFilesAndRebuildsTheList) {
  Host("mybbs.inf", 1, "My Board");
  Host("other.inf", 1, "Other");
  Touch(data.file("MYBBS.ini"));
  Touch(replies.file("MYBBS.new"));
  console().RecordScreens(true);
  Ext(ui::scan::Delete);
  Keys("h");
  Ext(19);  // Alt-R
  Keys("\r");
  EXPECT_THROW(ChooseHostPacket(false), platform::KeysExhausted);
  EXPECT_TRUE(console().SawText("Delete what?"));
  EXPECT_EQ(platform::FileSize(data.file("mybbs.inf")), -1);
  EXPECT_EQ(platform::FileSize(replies.file("MYBBS.new")), -1);
  EXPECT_GE(platform::FileSize(data.file("MYBBS.ini")), 0);
  EXPECT_EQ(Seen(38, 6, 5), "OTHER");  // the list was built again
  EXPECT_EQ(Seen(38, 7, 5), std::string(5, '\xC4'));  // in a window one row high
}

TEST_F(HostPacketsTest, DeleteWhatIgnoresDisabledRowsAndEsc) {
  HostInfoEntry entry{false, 1, "MYBBS", "My Board"};
  Host("MYBBS.inf", 1, "My Board");
  Keys("sr\r");  // no settings file, no reply packet: only the host file could go, and it is unmarked
  EXPECT_FALSE(DeleteHostFiles(entry));
  Keys("h");
  Key(27);
  EXPECT_FALSE(DeleteHostFiles(entry));
  EXPECT_GE(platform::FileSize(data.file("MYBBS.inf")), 0);
  Keys("h\r");
  EXPECT_TRUE(DeleteHostFiles(entry));
  EXPECT_EQ(platform::FileSize(data.file("MYBBS.inf")), -1);
}
