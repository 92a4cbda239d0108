// The preference screens on the headless console: the levels they save, the area override list with its
// .ini records, the "F10 - Use default" fields; and the setup program reached while a packet is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/tablesfile.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "setup/preferencescreens.h"
#include "setup/setup.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using config::PreferenceRecord;
using namespace setup;

namespace {

class PreferenceScreenTest : public testsupport::ScreenTest {
 protected:
  testsupport::TempDir home;

  void SetUp() override {
    ScreenTest::SetUp();
    fs::create_directories(home.file("data"));
    platform::SetFieldText(config::Cfg().dataDir, home.file("data") + "/");
    config::Translation().fileName = home.file("tables.dat");
  }
  std::vector<PreferenceRecord> Records(const std::string& name) {
    std::vector<PreferenceRecord> out;
    std::ifstream in(home.file("data/" + name), std::ios::binary);
    PreferenceRecord r;
    while (in.read(reinterpret_cast<char*>(&r), sizeof r)) out.push_back(r);
    return out;
  }
  void WriteRecords(const std::string& name, const std::vector<PreferenceRecord>& records) {
    std::ofstream out(home.file("data/" + name), std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // A board's host information: the information block and one record per (tag, title).
  void WriteHostInfo(const std::string& base, const std::vector<std::pair<std::string, std::string>>& areas) {
    std::string bytes(model::kPacketInfoSize, '\0');
    bytes[0] = 3;  // a Blue Wave host
    for (size_t i = 0; i < areas.size(); ++i) {
      model::AreaRecord a{};
      platform::SetFieldText(a.areaNumber, std::to_string(i + 1));
      platform::SetFieldText(a.areaTag, areas[i].first);
      platform::SetFieldText(a.areaTitle, areas[i].second);
      a.areaFlags = model::kAreaNetworked;
      bytes.append(reinterpret_cast<const char*>(&a), sizeof a);
    }
    std::ofstream(home.file("data/" + base + ".inf"), std::ios::binary) << bytes;
  }
  static PreferenceRecord AreaRecord(const std::string& key) {
    PreferenceRecord r = config::BuiltInPreferences();
    config::MakeAllDefault(r);
    platform::SetFieldText(r.key, key);
    return r;
  }
};

TEST_F(PreferenceScreenTest, DefaultPreferencesAreSavedToDefaultIni) {
  Keys("\r");                             // read mode options
  for (int i = 0; i < 3; ++i) Ext(ui::scan::Down);
  Keys("\r");                             // sorted on: Default (Subject) -> None
  Key(27);
  Ext(ui::scan::Down);
  Keys("\r");                             // entry mode options
  for (int i = 0; i < 8; ++i) Ext(ui::scan::Down);
  Keys("\r70000\r");                      // auto split: more than 16 bits hold
  Key(27);
  Key(27);
  ASSERT_TRUE(EditPreferences(1, "", {}));
  const std::vector<PreferenceRecord> records = Records("default.ini");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].readSort, 0);
  EXPECT_EQ(records[0].autoSplitLines, 65535);
  EXPECT_EQ(uint32_t(records[0].defaultMask) & 0x001u, 0u);
  EXPECT_EQ(fs::file_size(home.file("data/default.ini")), 1024u);
}

TEST_F(PreferenceScreenTest, SelectedAreasGetOneRecordEachAndRecordsOfMissingAreasStay) {
  WriteHostInfo("MYBBS", {{"MAIN", "Main Board"}, {"CHAT", "Chatter"}, {"TECH", "Technique"}});
  PreferenceRecord board = config::BuiltInPreferences();
  WriteRecords("MYBBS.ini", {board, AreaRecord("GONE"), AreaRecord("TECH")});
  console().RecordScreens(true);
  Keys("  ");  // MAIN and CHAT selected
  Keys("\r\r");  // edit: read mode options
  for (int i = 0; i < 3; ++i) Ext(ui::scan::Down);
  Keys("\r\r\r");  // sorted on: Default -> None -> Subject -> From
  Key(27);
  Key(27);  // saved
  Key(27);  // the list
  RunAreaOverrideList("MYBBS");
  EXPECT_TRUE(console().SawText("Main Board"));
  std::vector<PreferenceRecord> records = Records("MYBBS.ini");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_STREQ(records[1].key, "GONE");  // an area the board lists no more keeps its settings
  EXPECT_STREQ(records[3].key, "MAIN");
  EXPECT_STREQ(records[4].key, "CHAT");
  EXPECT_EQ(records[3].readSort, 2);
  EXPECT_EQ(records[4].readSort, 2);
  EXPECT_EQ(config::LoadPreferenceLevel(3, "MYBBS", "CHAT").readSort, 2);

  // Del on the last area cuts its record; the others move down.
  for (int i = 0; i < 2; ++i) Ext(ui::scan::Down);
  Ext(ui::scan::Delete);
  Key(27);
  RunAreaOverrideList("MYBBS");
  records = Records("MYBBS.ini");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_STREQ(records[2].key, "MAIN");
}

TEST_F(PreferenceScreenTest, AreaOverrideForAPacketWithoutIniStartsWithTheDefaults) {
  WriteHostInfo("NEWBBS", {{"MAIN", "Main Board"}});
  Keys("\r");
  Key(27);  // the options menu: saved as it is
  Key(27);
  RunAreaOverrideList("NEWBBS");
  std::vector<PreferenceRecord> records = Records("NEWBBS.ini");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(uint32_t(records[0].defaultMask), 0xFFFFFFFFu);
  EXPECT_STREQ(records[1].key, "MAIN");
}

TEST_F(PreferenceScreenTest, MissingHostInformationIsAnError) {
  console().RecordScreens(true);
  Key(' ');
  RunAreaOverrideList("NOBBS");
  EXPECT_TRUE(console().SawText("Can't open .inf file!"));
}

TEST_F(PreferenceScreenTest, TableFieldsTakeANameTheDefaultOrAChosenTable) {
  config::TranslationRecord latin = config::NewTranslationRecord(config::kTableInbound);
  platform::SetFieldText(latin.name, "LATIN-1");
  std::ofstream(home.file("tables.dat"), std::ios::binary).write(reinterpret_cast<const char*>(&latin), sizeof latin);
  const PrefScreen& screen = GetPrefScreen(PrefScreenId::ReadMode);
  PreferenceRecord r = config::BuiltInPreferences(), shown = config::BuiltInPreferences();
  for (int i = 0; i < 8; ++i) Ext(ui::scan::Down);
  Keys("\rIBMPC\r");  // typed and saved: its own value
  Key(27);
  RunPrefScreen(screen, r, shown);
  EXPECT_STREQ(r.inboundTable, "IBMPC");
  EXPECT_FALSE(PrefUsesDefault(screen.rows[8], r));

  Ext(ui::scan::Up);
  Keys("\r");
  Ext(ui::scan::F10);  // leaving with F10: the default
  Key(27);
  RunPrefScreen(screen, r, shown);
  EXPECT_TRUE(PrefUsesDefault(screen.rows[8], r));

  Ext(ui::scan::Up);
  Ext(ui::scan::F10);  // the table list: Enter takes LATIN-1
  Keys("\r");
  Key(27);
  RunPrefScreen(screen, r, shown);
  EXPECT_STREQ(r.inboundTable, "LATIN-1");
  EXPECT_FALSE(PrefUsesDefault(screen.rows[8], r));
}

TEST_F(PreferenceScreenTest, FileNameFieldsUseTheDefaultWithF10) {
  PreferenceRecord r = config::BuiltInPreferences(), shown = config::BuiltInPreferences();
  platform::SetFieldText(shown.signatureFile, "shown.txt");
  Ext(ui::scan::F10);    // signature file: the default, on to the next
  Keys("mine.txt\r");    // save msgs to file: changed
  Ext(ui::scan::Down);   // reply save file: left unchanged
  Key(27);
  RunFileNamesScreen(r, shown);
  const PrefScreen& screen = GetPrefScreen(PrefScreenId::FileNames);
  EXPECT_TRUE(PrefUsesDefault(screen.rows[0], r));
  EXPECT_EQ(PrefValueText(screen.rows[0], r, shown), "shown.txt");
  EXPECT_STREQ(r.saveFile, "mine.txt");
  EXPECT_FALSE(PrefUsesDefault(screen.rows[1], r));
  EXPECT_FALSE(PrefUsesDefault(screen.rows[2], r));
}

// Setup reached from an open packet: the packet keeps its directories; they count once it is closed.
TEST_F(PreferenceScreenTest, DirectoriesChangedUnderAnOpenPacketWaitForItsClosing) {
  config::Config().configFileName = home.file("CorDOS.CFG");
  config::SaveConfig();
  model::CurrentPacket() = std::make_unique<model::MailPacket>();
  const std::string workBefore = platform::FieldText(config::Cfg().workDir);
  console().RecordScreens(true);
  for (int i = 0; i < 4; ++i) Ext(ui::scan::Right);
  Keys("\r");  // directories
  for (int i = 0; i < 3; ++i) Ext(ui::scan::Down);
  Keys(home.dir() + "newwork\r");
  Key(27);
  Keys("nnnnnnnn");  // no missing directory is created
  Key(27);
  Key('Y');
  Key(' ');  // the notice
  RunSetup();
  EXPECT_TRUE(console().SawText("The new directories take effect when the packet is closed."));
  EXPECT_EQ(platform::FieldText(config::Cfg().workDir), workBefore);
  config::ConfigRecord saved;
  std::ifstream(home.file("CorDOS.CFG"), std::ios::binary).read(reinterpret_cast<char*>(&saved), sizeof saved);
  EXPECT_EQ(platform::FieldText(saved.workDir), home.dir() + "newwork/");
  model::CurrentPacket().reset();
  config::ApplyPendingDirectories();
  EXPECT_EQ(platform::FieldText(config::Cfg().workDir), home.dir() + "newwork/");
}

}  // namespace
