// The setup program's screens on the headless console: every field reaches its place in the record, the
// options cycle, and leaving asks to save only when something changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/configfields.h"
#include "config/configrecord.h"
#include "setup/setup.h"
#include "setup/setupscreens.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using namespace setup;

namespace {

class SetupScreenTest : public testsupport::ScreenTest {
 protected:
  testsupport::TempDir home;
  std::unique_ptr<testsupport::ScopedCwd> cwd;

  void SetUp() override {
    ScreenTest::SetUp();
    cwd = std::make_unique<testsupport::ScopedCwd>(home.path());
    config::SetConfigDefaults(config::Cfg(), home.dir());
    config::Config().configFileName = home.file("CorDOS.CFG");
    for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
      fs::create_directory(home.file(dir));
    config::NormaliseConfig(config::Cfg());  // as after loading
    config::SaveConfig();
  }
  void TearDown() override {
    cwd.reset();
    ScreenTest::TearDown();
  }
  std::string FileBytes() {
    std::ifstream in(home.file("CorDOS.CFG"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Field(const char* name) {
    return config::ConfigFieldText(config::Cfg(), *config::FindConfigField(name));
  }
};

// Where each field of the list screens lies in the record.
const std::pair<const char*, int> kOffsets[] = {
    {"rarPackCommand", 1061},    {"rarUnpackCommand", 1317},  {"zipPackCommand", 37},
    {"zipUnpackCommand", 293},   {"arjPackCommand", 549},     {"arjUnpackCommand", 805},
    {"lhaPackCommand", 2085},    {"lhaUnpackCommand", 2341},  {"uc2PackCommand", 1573},
    {"uc2UnpackCommand", 1829},  {"auxPackCommand", 2597},    {"auxUnpackCommand", 2853},
    {"messageEditor", 3109},     {"spellChecker", 3365},      {"taglineManager", 3621},
    {"externalPrograms[0]", 4133}, {"externalPrograms[8]", 6181}, {"dataDir", 6437},
    {"packetDir", 6693},         {"replyPacketDir", 6949},    {"workDir", 7205},
    {"replyWorkDir", 7461},      {"unpackedDir", 7717},       {"oldPacketDir", 7973},
    {"pgpPath", 3877},           {"userName", 1},             {"internetAddress", 10874},
    {"pgpUserId", 10338},        {"tempMessageFile", 10582},  {"titleTemplate", 10389},
};

TEST_F(SetupScreenTest, EveryListFieldIsEditedIntoItsPlaceInTheRecord) {
  for (auto [name, offset] : kOffsets) EXPECT_EQ(config::FindConfigField(name)->offset, offset) << name;
  for (FieldScreenId id : {FieldScreenId::Archivers, FieldScreenId::External, FieldScreenId::Directories,
                           FieldScreenId::Names}) {
    const FieldScreen& screen = GetFieldScreen(id);
    config::SetConfigDefaults(config::Cfg(), home.dir());
    const config::ConfigRecord before = config::Cfg();
    // The first key typed into a field entered afresh replaces its text.
    for (size_t i = 0; i < screen.rows.size(); ++i) Keys(home.dir() + "v" + std::to_string(i) + "\r");
    Key(27);
    if (screen.paths) Keys(std::string(screen.rows.size(), 'n'));  // no directory is created
    RunFieldScreen(screen);
    const config::ConfigRecord& after = config::Cfg();
    for (size_t i = 0; i < screen.rows.size(); ++i) {
      const config::ConfigField& field = *config::FindConfigField(screen.rows[i].field);
      const std::string expected =
          (home.dir() + "v" + std::to_string(i)).substr(0, size_t(screen.rows[i].maxLength));
      EXPECT_EQ(config::ConfigFieldText(after, field), expected) << screen.rows[i].field;
    }
    // Nothing else of the record changed.
    size_t changedOutside = 0;
    for (size_t b = 0; b < sizeof before; ++b) {
      const bool inRow = std::any_of(screen.rows.begin(), screen.rows.end(), [&](const FieldRow& row) {
        const config::ConfigField& f = *config::FindConfigField(row.field);
        return b >= f.offset && b < size_t(f.offset + f.width);
      });
      if (!inRow && reinterpret_cast<const uint8_t*>(&before)[b] != reinterpret_cast<const uint8_t*>(&after)[b])
        ++changedOutside;
    }
    EXPECT_EQ(changedOutside, 0u) << screen.title;
  }
}

TEST_F(SetupScreenTest, DirectoriesTakeAtMost254CharactersAndTheHomeDirectory) {
  testsupport::ScopedEnv env("HOME", "/home/someone");
  Keys(std::string(300, 'd') + "\r");  // data files
  Keys("~/mail\r");                    // message packets
  Key(27);
  Keys("nnnnnnnn");
  RunFieldScreen(GetFieldScreen(FieldScreenId::Directories));
  EXPECT_EQ(Field("dataDir"), std::string(254, 'd'));
  EXPECT_EQ(Field("packetDir"), "/home/someone/mail");
  config::EnsureDirectorySeparators(config::Cfg());
  EXPECT_EQ(Field("dataDir"), std::string(254, 'd') + "/");
  EXPECT_EQ(Field("replyPacketDir"), home.dir() + "upload/");
}

// Enter once on every row of the option screens, from the defaults.
TEST_F(SetupScreenTest, OptionRowsChangeOnEnter) {
  struct Case {
    OptionScreenId screen;
    int row;
    const char* keys;  // typed into an edited field
    const char* shown;
  } cases[] = {
      {OptionScreenId::Misc, 0, "", "No "},       {OptionScreenId::Misc, 1, "70000\r", "32767"},
      {OptionScreenId::Misc, 2, "", "No "},       {OptionScreenId::Misc, 3, "", "No "},
      {OptionScreenId::Misc, 4, "", "Yes"},       {OptionScreenId::Misc, 5, "0\r", "1"},
      {OptionScreenId::Misc, 6, "999\r", "255"},  {OptionScreenId::Misc, 7, "", "Left"},
      {OptionScreenId::Misc, 8, "", "Yes"},       {OptionScreenId::Misc, 9, "Tear\r", "Tear"},
      {OptionScreenId::Misc, 10, "2.0\r", "2.0"},
      {OptionScreenId::MailPacket, 0, "*.ZIP \r", "*.ZIP *.QW? OM"}, {OptionScreenId::MailPacket, 1, "", "Name"},
      {OptionScreenId::MailPacket, 2, "", "Yes"}, {OptionScreenId::MailPacket, 3, "", "No "},
      {OptionScreenId::MailPacket, 4, "", "No "}, {OptionScreenId::MailPacket, 5, "", "No "},
      {OptionScreenId::MailPacket, 6, "", "No "}, {OptionScreenId::MailPacket, 7, "", "Always"},
      {OptionScreenId::MailPacket, 8, "", "Always"}, {OptionScreenId::MailPacket, 9, "", "Yes"},
      {OptionScreenId::MailPacket, 10, "", "Yes"},
  };
  for (const Case& c : cases) {
    const OptionScreen& screen = GetOptionScreen(c.screen);
    SCOPED_TRACE(screen.rows[size_t(c.row)].label);
    config::SetConfigDefaults(config::Cfg(), home.dir());
    for (int i = 0; i < c.row; ++i) Ext(ui::scan::Down);
    Key('\r');
    Keys(c.keys);
    Key(27);
    RunOptionScreen(screen);
    EXPECT_EQ(OptionValueText(screen.rows[size_t(c.row)]), c.shown);
  }
}

TEST_F(SetupScreenTest, AppendToSaveFileCyclesNoYesAsk) {
  const OptionRow& row = GetOptionScreen(OptionScreenId::Misc).rows[2];
  config::Cfg().miscFlags = 0;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Ext(ui::scan::Down);
    Ext(ui::scan::Down);
    Key('\r');
    Key(27);
    RunOptionScreen(GetOptionScreen(OptionScreenId::Misc));
    seen.push_back(OptionValueText(row));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Yes", "Ask", "No ", "Yes"}));
}

TEST_F(SetupScreenTest, VideoModesAreEditedInDecimalAndHexadecimal) {
  console().RecordScreens(true);
  Key('\r');  // mode 1 -> 2
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Keys("\r100\r40\r4f02\r10b\r");
  Key(27);
  RunVideoConfiguration();
  const config::ConfigRecord& cfg = config::Cfg();
  EXPECT_EQ(cfg.videoModeNumber, 2);
  EXPECT_EQ(cfg.videoModes[1].columns, 100);
  EXPECT_EQ(cfg.videoModes[1].rows, 40);
  EXPECT_EQ(cfg.videoModes[1].ax, 0x4F02);
  EXPECT_EQ(cfg.videoModes[1].bx, 0x010B);
  EXPECT_TRUE(console().SawText("Mode #2 :    100   40    4F02  10B"));
}

TEST_F(SetupScreenTest, LeavingWithoutChangesAsksNothing) {
  console().RecordScreens(true);
  Key(27);
  RunSetup();
  EXPECT_FALSE(console().SawText("Save settings? (Y/n)"));
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(SetupScreenTest, SaveQuestionSavesDiscardsOrGoesBack) {
  const std::string saved = FileBytes();
  ASSERT_EQ(saved.size(), config::kConfigRecordSize);
  auto editName = [&](const std::string& name) {
    // Global -> Name settings -> your name.
    Ext(ui::scan::Right);
    Key('\r');
    for (int i = 0; i < 6; ++i) Ext(ui::scan::Down);
    Key('\r');
    Keys(name + "\r");
    Key(27);
    Key(27);  // the name screen, then the Global menu
  };
  // Esc at the question goes back to the bar; leaving again asks again; N restores the file's values.
  console().RecordScreens(true);
  editName("Someone Else");
  Key(27);
  Key(27);  // back
  Key(27);
  Key('n');
  RunSetup();
  EXPECT_TRUE(console().SawText("Save settings? (Y/n)"));
  EXPECT_EQ(console().PendingInput(), 0u);
  EXPECT_EQ(Field("userName"), "");
  EXPECT_EQ(FileBytes(), saved);

  // Y writes the record with the changed field and the saved marker, and nothing else changed.
  editName("Someone Else");
  Ext(ui::scan::Right);
  Ext(ui::scan::Right);
  Ext(ui::scan::Right);
  Key('\r');  // directories
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Keys(home.dir() + "newreply\r");  // reply work path, without its separator
  Key(27);
  Keys("y");  // create it
  Key(27);
  Key('Y');
  RunSetup();
  const std::string now = FileBytes();
  ASSERT_EQ(now.size(), config::kConfigRecordSize);
  EXPECT_EQ(now.substr(1, 13), std::string("Someone Else\0", 13));
  EXPECT_EQ(platform::FieldText(now.data() + 7461, 256), home.dir() + "newreply/");
  EXPECT_TRUE(fs::is_directory(home.file("newreply")));
  for (size_t b = 0; b < now.size(); ++b) {
    const bool expected = b == 0 || (b >= 1 && b < 37) || (b >= 7461 && b < 7461 + 256);
    if (!expected) {
      EXPECT_EQ(now[b], saved[b]) << "byte " << b;
    }
  }
}

TEST_F(SetupScreenTest, AFailedSaveIsReported) {
  config::Config().configFileName = home.file("missing/CorDOS.CFG");
  console().RecordScreens(true);
  Ext(ui::scan::Right);
  Keys("\r\r\r");  // Global, Misc settings, the date/time toggled
  Key(27);
  Key(27);
  Key(27);
  Key('Y');
  Key(' ');  // the error
  RunSetup();
  EXPECT_TRUE(console().SawText("Can't write " + home.file("missing/CorDOS.CFG") + "!"));
}

}  // namespace
