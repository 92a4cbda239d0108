// What the packet menu shows besides the mail: the bulletins, the new-files list with its file requests,
// and the OMEN menu with the board's lists, on packets opened by the packet manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "packets/bulletins.h"
#include "packets/newfiles.h"
#include "packets/offlineconfig.h"
#include "tests/support/omen_fixture.h"
#include "tests/support/packet_home.h"
#include "ui/input.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

const std::string kColourList = "\x1b[1;31mNEW\x1b[0m FILE1.ZIP  A new file\r\nDOC.TXT  Documentation\r\n";

class InfoFilesTest : public testsupport::PacketHomeTest {
 protected:
  void OpenBlueWave(uint8_t maxRequests = 5) {
    builders::BwPacket p = testsupport::SampleBwPacket();
    p.maxFileRequests = maxRequests;
    p.files.push_back({"BLTNEWS.ANS", "\x1b[2J\x1b[1;33mBoard news\x1b[0m\r\nAll well.\r\n"});
    p.files.push_back({"NEWFILES.LST", kColourList});
    ZipPacket(p, "MYBBS.SU1");
    OpenAndStayInMenu("MYBBS.SU1");
    ASSERT_TRUE(model::CurrentPacket());
  }
  void OpenOmen() {
    builders::OmenPacket p = testsupport::SampleOmenPacket();
    p.newFiles = kColourList;
    fs::create_directories(home.file("scratch"));
    ASSERT_TRUE(builders::ZipOmenPacket(p, home.file("scratch") + "/", Download("OMENAB.ZIP")));
    OpenAndStayInMenu("OMENAB.ZIP");
    ASSERT_TRUE(model::CurrentPacket());
  }
  void Type(const std::string& text) { Keys(text); }
};

TEST_F(InfoFilesTest, BulletinsAreListedAndShown) {
  OpenBlueWave();
  ASSERT_EQ(model::CurrentPacket()->facts.bulletinCount, 1);
  console().RecordScreens(true);
  Key(ui::kEnter);  // shows it
  Key(' ');         // past the end prompt
  Key(ui::kEsc);
  packets::ShowBulletins();
  EXPECT_TRUE(console().SawText("BLTNEWS"));
  EXPECT_TRUE(console().SawText("Board news"));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(212)));
}

TEST_F(InfoFilesTest, ThePacketMenuLeadsToTheOmenBulletin) {
  OpenOmen();
  console().RecordScreens(true);
  Key(ui::kEnter);
  Key(' ');
  Key(ui::kEsc);
  packets::ShowBulletins();
  EXPECT_TRUE(console().SawText("BULLETAB"));
  EXPECT_TRUE(console().SawText("All is well."));
}

TEST_F(InfoFilesTest, NewFilesListAndRequests) {
  OpenBlueWave();
  console().RecordScreens(true);
  Ext(ui::scan::AltR);
  Type("file1.zip");
  Key(ui::kEnter);
  Type("doc.txt");
  Ext(ui::scan::F10);
  Key(ui::kEsc);
  packets::NewFilesViewer();
  EXPECT_TRUE(console().SawText("NEW FILE1.ZIP  A new file"));
  EXPECT_TRUE(console().SawText("Request files"));
  const std::string expected = std::string("FILE1.ZIP\0\0\0\0", 13) + std::string("DOC.TXT\0\0\0\0\0\0", 13);
  EXPECT_EQ(ReadBytes(ReplyWork("MYBBS.req")), expected);
}

TEST_F(InfoFilesTest, RequestFieldsFollowTheHost) {
  OpenBlueWave(3);
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += ("F" + std::to_string(i) + ".ZIP") + std::string(13 - 6, '\0');
  WriteBytes(ReplyWork("MYBBS.req"), ten);
  Ext(ui::scan::F10);  // three fields: the other names go
  packets::FileRequestWindow();
  EXPECT_EQ(ReadBytes(ReplyWork("MYBBS.req")), ten.substr(0, 39));
  // Emptying every field deletes the file.
  for (int i = 0; i < 3; ++i) {
    Ext(ui::scan::End);
    for (int k = 0; k < 12; ++k) Key(ui::kBackspace);
    Key(ui::kEnter);
  }
  Ext(ui::scan::F10);
  packets::FileRequestWindow();
  EXPECT_FALSE(fs::exists(ReplyWork("MYBBS.req")));
}

TEST_F(InfoFilesTest, OmenBoardsTakeNoRequests) {
  OpenOmen();
  console().RecordScreens(true);
  Ext(ui::scan::AltR);
  Key(' ');  // the notice goes
  Key(ui::kEsc);
  packets::NewFilesViewer();
  EXPECT_TRUE(console().SawText("NEW FILE1.ZIP"));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(177)));
  EXPECT_FALSE(fs::exists(ReplyWork("returnab.req")));
}

TEST_F(InfoFilesTest, OmenListsAreEditedAndRemembered) {
  OpenOmen();
  // The skip list: two entries, one past the visible rows.
  Key('s');
  Type("Spammer");
  for (int i = 0; i < 25; ++i) Ext(ui::scan::Down);
  Type("Troll");
  Ext(ui::scan::Up);
  Key(ui::kEsc);
  // The trash list.
  Key('t');
  Type("Junk subject");
  Key(ui::kEsc);
  Key(ui::kEsc);
  packets::OfflineConfiguration(44, 4, 76, 12);
  EXPECT_EQ(model::CurrentPacket()->replies.configChanged, 1);
  const std::string dat = ReadBytes(Data("ab.dat"));
  ASSERT_EQ(dat.size(), 18250u);
  EXPECT_EQ(dat.substr(0, 8), std::string("Spammer\0", 8));
  EXPECT_EQ(dat.substr(73, 6), std::string("Troll\0", 6));
  EXPECT_EQ(dat.substr(14600, 13), std::string("Junk subject\0", 13));
  EXPECT_EQ(ReadBytes(ReplyWork("TRASHAB.PST")), "Junk subject\r\n");
  EXPECT_EQ(ReadBytes(ReplyWork("SKIPAB.PST")).size(), 2 * 73u);

  // Without the .pst files the editor shows what the .dat remembers.
  fs::remove(ReplyWork("SKIPAB.PST"));
  console().RecordScreens(true);
  Key('s');
  Key(ui::kEsc);
  Key(ui::kEsc);
  packets::OfflineConfiguration(44, 4, 76, 12);
  EXPECT_TRUE(console().SawText("Spammer"));
}

}  // namespace

namespace {

TEST_F(InfoFilesTest, ARequestFileThatCannotBeWrittenIsReported) {
  OpenBlueWave();
  fs::create_directories(ReplyWork("MYBBS.req"));  // a directory where the file should go
  console().RecordScreens(true);
  Keys("x.zip");
  Ext(ui::scan::F10);
  Key(' ');  // the error window
  packets::FileRequestWindow();
  EXPECT_TRUE(console().SawText("Could not create file"));
}

TEST_F(InfoFilesTest, PlainListsScrollSidewaysByEightColumns) {
  std::string wide;
  for (int i = 0; i < 26; ++i) wide += std::string(9, char('a' + i)) + " ";
  builders::BwPacket p = testsupport::SampleBwPacket();
  p.files.push_back({"NEWFILES.LST", wide.substr(0, 250) + "\r\nsecond\r\n"});
  ZipPacket(p, "MYBBS.SU1");
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  console().RecordScreens(true);
  for (int i = 0; i < 30; ++i) Ext(ui::scan::Right);
  for (int i = 0; i < 30; ++i) Ext(ui::scan::Left);
  Key(ui::kEsc);
  packets::NewFilesViewer();
  // The offset stops at 176, the first multiple of 8 not below 255 - 80, and comes back to 0.
  EXPECT_TRUE(console().SawText("Col: 177"));
  EXPECT_FALSE(console().SawText("Col: 185"));
  EXPECT_TRUE(console().Screens().back().find("Col:   1") != std::string::npos);
}

TEST_F(InfoFilesTest, AWideTerminalDoesNotScrollSideways) {
  OpenBlueWave();
  ui::ResetScreen(300, 30);
  console().Resize(300, 30);
  console().RecordScreens(true);
  Ext(ui::scan::Right);
  Key(ui::kEsc);
  packets::NewFilesViewer();
  EXPECT_TRUE(console().Screens().back().find("Col:   1") != std::string::npos);
}

}  // namespace

namespace {

TEST_F(InfoFilesTest, TheBulletinListScrollsThroughItsThreeRows) {
  builders::BwPacket p = testsupport::SampleBwPacket();
  for (int i = 1; i <= 5; ++i)
    p.files.push_back({"BLT" + std::to_string(i) + ".ANS", "Bulletin number " + std::to_string(i)});
  ZipPacket(p, "MYBBS.SU1");
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  ASSERT_EQ(model::CurrentPacket()->facts.bulletinCount, 5);
  console().RecordScreens(true);
  for (int i = 0; i < 6; ++i) Ext(ui::scan::Down);  // past the last one: stays there
  Ext(ui::scan::Up);
  Key(ui::kEnter);
  Key(' ');
  Key(ui::kEsc);
  packets::ShowBulletins();
  const std::vector<std::string>& screens = console().Screens();
  ASSERT_GE(screens.size(), 9u);
  // The rows scrolled: the first bulletin went, the fifth came; the fourth was shown.
  EXPECT_EQ(screens[6].find("BLT1"), std::string::npos);
  EXPECT_NE(screens[6].find("BLT5"), std::string::npos);
  EXPECT_TRUE(console().SawText("Bulletin number 4"));
  EXPECT_FALSE(console().SawText("Bulletin number 5"));
}

}  // namespace
