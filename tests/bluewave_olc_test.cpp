// The Blue Wave offline configuration files: the .OLC reader and writer, the .PDQ for hosts of version 2,
// and the packet's LoadOfflineConfig and SaveOfflineConfig with the area change file between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/offlineconfig.h"
#include "model/areachanges.h"
#include "platform/endian.h"
#include "tests/support/bluewave_fixture.h"

namespace fs = std::filesystem;
namespace bw = formats::bluewave;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

std::string Clear(const char (&stored)[21]) { return bw::ClearForm(platform::FieldText(stored)); }

// Reads text as an .OLC file.
bw::OlcContents ReadText(const testsupport::TempDir& dir, const std::string& text, const std::string& stored = "") {
  WriteBytes(dir.file("in.olc"), text);
  platform::File file(dir.file("in.olc"), "rb");
  return bw::ReadOlc(file, stored);
}

std::string WriteText(const testsupport::TempDir& dir, const bw::PdqHeader& h, const bw::OlcExtras& e, bool changed,
                      const std::vector<std::string>& tags) {
  {
    platform::File file(dir.file("out.olc"), "wb");
    EXPECT_TRUE(bw::WriteOlc(file, h, e, changed, tags));
  }
  return ReadBytes(dir.file("out.olc"));
}

TEST(BlueWaveOlc, ReaderTakesTheGlobalSection) {
  testsupport::TempDir dir;
  const bw::OlcContents olc = ReadText(dir,
                                       "MenuHotKeys = ON\r\n"  // before the heading: not read
                                       "; made by hand\r\n"
                                       "  [global mail host CONFIGURATION]  \r\n"
                                       "\r\n"
                                       "\tmenuhotkeys\t=  yes \t\r\n"
                                       "ExpertMenus = TRUE\r\n"
                                       "DoorGraphics = off\r\n"
                                       "ExtendedInfo = On\r\n"
                                       "NumericExtensions = No\r\n"
                                       "SkipUserMsgs = No\r\n"
                                       "NewFileList = TEXT\r\n"
                                       "MaxPacketSize = 750K\r\n"
                                       "Password = both,Secret\r\n"
                                       "Keyword = PYTHON   \r\n"
                                       "Keyword = RUST\r\n"
                                       "Filter = SPAM\r\n"
                                       "Macro = auto,GET ALL\r\n"
                                       "Macro = BYE\r\n"
                                       "Unknown = whatever\r\n"
                                       "no equals sign here\r\n");
  EXPECT_EQ(olc.header.flags, bw::kOptionHotKeys | bw::kOptionExpertMenus | bw::kOptionExtendedInfo |
                                  bw::kOptionOwnMessages);
  EXPECT_EQ(olc.extras.fileListType, 1);
  EXPECT_EQ(olc.extras.maxPacketSize, 750);
  EXPECT_EQ(olc.header.passwordType, bw::kPasswordBoth);
  EXPECT_EQ(Clear(olc.header.password), "Secret");
  EXPECT_EQ(platform::FieldText(olc.header.keywords[0]), "PYTHON");  // the blanks after it are dropped
  EXPECT_EQ(platform::FieldText(olc.header.keywords[1]), "RUST");
  EXPECT_EQ(platform::FieldText(olc.header.keywords[2]), "");
  EXPECT_EQ(platform::FieldText(olc.header.filters[0]), "SPAM");
  EXPECT_EQ(platform::FieldText(olc.header.macros[0]), "GET ALL");
  EXPECT_EQ(olc.extras.autoMacros[0], 1);
  EXPECT_EQ(platform::FieldText(olc.header.macros[1]), "BYE");
  EXPECT_EQ(olc.extras.autoMacros[1], 0);
  EXPECT_FALSE(olc.areaChanges);
  EXPECT_TRUE(olc.areaTags.empty());
}

TEST(BlueWaveOlc, ReaderValueRules) {
  testsupport::TempDir dir;
  struct Case {
    const char* line;
    uint8_t fileList;
    int32_t size;
    uint8_t passwordType;
    const char* password;  // clear form
  };
  const Case cases[] = {
      {"NewFileList = YES", 1, 0, 0, "OLD"},       {"NewFileList = COLOR", 2, 0, 0, "OLD"},
      {"NewFileList = ANSI", 2, 0, 0, "OLD"},      {"NewFileList = NO", 0, 0, 0, "OLD"},
      {"MaxPacketSize = 1024K", 0, 1024, 0, "OLD"}, {"MaxPacketSize = 300", 0, 300, 0, "OLD"},
      {"Password = DOOR", 0, 0, 1, "OLD"},          {"Password = READER,PASS", 0, 0, 2, "PASS"},
      {"Password = OFF", 0, 0, 0, "OLD"},           {"Password = Sometimes,X", 0, 0, 0, "X"},
  };
  for (const Case& c : cases) {
    const bw::OlcContents olc =
        ReadText(dir, std::string("[Global Mail Host Information]\r\n") + c.line + "\r\n", bw::StoredForm("OLD"));
    EXPECT_EQ(olc.extras.fileListType, c.fileList) << c.line;
    EXPECT_EQ(olc.extras.maxPacketSize, c.size) << c.line;
    EXPECT_EQ(olc.header.passwordType, c.passwordType) << c.line;
    if (std::string(c.line).rfind("Password", 0) == 0) {
      EXPECT_EQ(Clear(olc.header.password), c.password) << c.line;
    }
  }

  // Ten keywords and filters and three macros at most; the rest is passed over.
  std::string many = "[Global Mail Host Configuration]\r\n";
  for (int i = 0; i < 12; ++i) many += "Keyword = K" + std::to_string(i) + "\r\nFilter = F" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 5; ++i) many += "Macro = M" + std::to_string(i) + "\r\n";
  const bw::OlcContents olc = ReadText(dir, many);
  EXPECT_EQ(platform::FieldText(olc.header.keywords[9]), "K9");
  EXPECT_EQ(platform::FieldText(olc.header.filters[9]), "F9");
  EXPECT_EQ(platform::FieldText(olc.header.macros[2]), "M2");
}

TEST(BlueWaveOlc, AreaSectionsAndAreaChanges) {
  testsupport::TempDir dir;
  const bw::OlcContents olc = ReadText(dir,
                                       "[Global Mail Host Configuration]\r\n"
                                       "AreaChanges = ON\r\n"
                                       "\r\n"
                                       "[MAIN]\r\n"
                                       "Scan = ALL\r\n"
                                       "MenuHotKeys = ON\r\n"  // inside an area's section: not a setting
                                       "[NO_SUCH]\r\n"
                                       "[LOCAL]\r\n");
  EXPECT_TRUE(olc.areaChanges);
  EXPECT_EQ(olc.header.flags, bw::kOptionAreaChanges);  // no "SkipUserMsgs" line: its bit stays clear
  EXPECT_EQ(olc.areaTags, (std::vector<std::string>{"MAIN", "NO_SUCH", "LOCAL"}));
}

TEST(BlueWaveOlc, WriterTextAndRoundTrip) {
  testsupport::TempDir dir;
  bw::PdqHeader h{};
  h.flags = bw::kOptionHotKeys | bw::kOptionDoorGraphics | bw::kOptionNumericExtensions;
  platform::SetFieldText(h.keywords[0], "PYTHON");
  platform::SetFieldText(h.keywords[4], "RUST");
  platform::SetFieldText(h.filters[1], "SPAM");
  platform::SetFieldText(h.macros[0], "GET ALL");
  platform::SetFieldText(h.macros[2], "BYE");
  platform::SetFieldText(h.password, bw::StoredForm("SECRET"));
  h.passwordType = bw::kPasswordDoor;
  bw::OlcExtras e;
  e.fileListType = 2;
  e.maxPacketSize = 500;
  e.autoMacros[2] = 1;
  const std::vector<std::string> tags = {"MAIN", "LOCAL"};

  EXPECT_EQ(WriteText(dir, h, e, true, tags),
            "[Global Mail Host Configuration]\r\n"
            "MenuHotKeys = ON\r\n"
            "ExpertMenus = OFF\r\n"
            "AreaChanges = ON\r\n"
            "SkipUserMsgs = ON\r\n"
            "ExtendedInfo = OFF\r\n"
            "NumericExtensions = ON\r\n"
            "NewFileList = ANSI\r\n"
            "MaxPacketSize = 500K\r\n"
            "DoorGraphics = ON\r\n"
            "Password = DOOR,SECRET\r\n"
            "Filter = SPAM\r\n"
            "Keyword = PYTHON\r\n"
            "Keyword = RUST\r\n"
            "Macro = GET ALL\r\n"
            "Macro = Auto,BYE\r\n"
            "\r\n[MAIN]\r\nScan = ALL\r\n"
            "\r\n[LOCAL]\r\nScan = ALL\r\n");

  // Without area changes neither the option nor the sections are written; no password type, no password.
  h.passwordType = bw::kPasswordNone;
  h.flags = uint16_t(h.flags | bw::kOptionOwnMessages);
  const std::string plain = WriteText(dir, h, e, false, tags);
  EXPECT_NE(plain.find("AreaChanges = OFF\r\n"), std::string::npos);
  EXPECT_NE(plain.find("SkipUserMsgs = OFF\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Password = OFF\r\n"), std::string::npos);
  EXPECT_EQ(plain.find("SECRET"), std::string::npos);
  EXPECT_EQ(plain.find("[MAIN]"), std::string::npos);

  // What the writer writes, the reader reads back (the macros packed to the front as written).
  h.passwordType = bw::kPasswordReader;
  WriteText(dir, h, e, true, tags);
  platform::File file(dir.file("out.olc"), "rb");
  const bw::OlcContents back = bw::ReadOlc(file, "");
  EXPECT_EQ(back.header.flags, h.flags | bw::kOptionAreaChanges);
  EXPECT_EQ(back.header.passwordType, bw::kPasswordReader);
  EXPECT_EQ(Clear(back.header.password), "SECRET");
  EXPECT_EQ(platform::FieldText(back.header.keywords[1]), "RUST");
  EXPECT_EQ(platform::FieldText(back.header.filters[0]), "SPAM");
  EXPECT_EQ(platform::FieldText(back.header.macros[1]), "BYE");
  EXPECT_EQ(back.extras.autoMacros[1], 1);
  EXPECT_EQ(back.extras.fileListType, 2);
  EXPECT_EQ(back.extras.maxPacketSize, 500);
  EXPECT_EQ(back.areaTags, tags);
}

// The packet's side: areas 1 MAIN (active), 2 LOCAL (not active), 3 C_ECHO (active).
class BwOfflineConfigTest : public testsupport::BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    replies = tmp.dir() + "reply/";
    fs::create_directories(replies);
    platform::SetFieldText(config::Cfg().replyWorkDir, replies);
  }
  void TearDown() override {
    model::AreaChanges().Close();
    BlueWaveTest::TearDown();
  }
  formats::BlueWavePacket& OpenWithVersion(uint8_t version, builders::BwPacket p = testsupport::SampleBwPacket()) {
    p.version = version;
    EXPECT_EQ(Open(p), model::kOpenOk);
    EXPECT_TRUE(model::AreaChanges().Create(packet->facts.areaCount));
    return static_cast<formats::BlueWavePacket&>(*packet);
  }
  std::vector<uint8_t> Changes() {
    std::vector<uint8_t> bytes;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) bytes.push_back(model::AreaChanges().Get(a));
    return bytes;
  }
  bw::PdqHeader PdqOnDisk() {
    bw::PdqHeader h{};
    const std::string bytes = ReadBytes(replies + "MYBBS.PDQ");
    if (bytes.size() >= sizeof h) platform::RecordFromBytes(h, bytes.data());
    return h;
  }

  std::string replies;
};

TEST_F(BwOfflineConfigTest, OlcAreaChangesKeepOnlyTheListedAreas) {
  formats::BlueWavePacket& p = OpenWithVersion(3);
  WriteBytes(replies + "MYBBS.OLC",
             "[Global Mail Host Configuration]\r\nAreaChanges = Yes\r\nKeyword = PYTHON\r\n\r\n[LOCAL]\r\nScan = ALL\r\n"
             "[MAIN]\r\nScan = ALL\r\n[GONE]\r\n");
  p.LoadOfflineConfig();
  EXPECT_EQ(p.replies.configChanged, 1);
  EXPECT_EQ(Changes(), (std::vector<uint8_t>{model::kAreaUnchanged, model::kAreaAdd, model::kAreaDrop}));
  // The .PDQ holds the header the .OLC gave.
  EXPECT_EQ(fs::file_size(replies + "MYBBS.PDQ"), sizeof(bw::PdqHeader));
  EXPECT_EQ(platform::FieldText(PdqOnDisk().keywords[0]), "PYTHON");

  // A host of version 3 gets the .OLC alone, with the areas to scan.
  p.SaveOfflineConfig();
  EXPECT_FALSE(fs::exists(replies + "MYBBS.PDQ"));
  const std::string olc = ReadBytes(replies + "MYBBS.OLC");
  EXPECT_NE(olc.find("AreaChanges = ON\r\n"), std::string::npos);
  EXPECT_NE(olc.find("Keyword = PYTHON\r\n"), std::string::npos);
  EXPECT_NE(olc.find("\r\n[MAIN]\r\nScan = ALL\r\n\r\n[LOCAL]\r\nScan = ALL\r\n"), std::string::npos);
  EXPECT_EQ(olc.find("[C_ECHO]"), std::string::npos);
}

TEST_F(BwOfflineConfigTest, HostOfVersionTwoAlsoGetsThePdqWithTheScannedAreas) {
  formats::BlueWavePacket& p = OpenWithVersion(2);
  p.LoadOfflineConfig();  // nothing there yet
  EXPECT_EQ(p.replies.configChanged, 0);
  model::AreaChanges().Set(2, model::kAreaAdd);
  model::AreaChanges().Set(3, model::kAreaDrop);
  p.SaveOfflineConfig();

  const std::string pdq = ReadBytes(replies + "MYBBS.PDQ");
  ASSERT_EQ(pdq.size(), 678u + 2 * 21u);
  EXPECT_TRUE(PdqOnDisk().flags & bw::kOptionAreaChanges);
  EXPECT_EQ(pdq.substr(678, 21), std::string("MAIN") + std::string(17, '\0'));
  EXPECT_EQ(pdq.substr(699, 21), std::string("LOCAL") + std::string(16, '\0'));
  // configChanged is clear, so the .OLC says nothing of areas.
  EXPECT_EQ(ReadBytes(replies + "MYBBS.OLC").find("[MAIN]"), std::string::npos);

  // Read back from the .PDQ alone: its area-changes bit drops every active area but the listed ones.
  fs::remove(replies + "MYBBS.OLC");
  ASSERT_TRUE(model::AreaChanges().Create(p.facts.areaCount));
  p.LoadOfflineConfig();
  EXPECT_EQ(p.replies.configChanged, 1);
  EXPECT_EQ(Changes(), (std::vector<uint8_t>{model::kAreaUnchanged, model::kAreaAdd, model::kAreaDrop}));

  // A longer list left from before does not stay behind a shorter one.
  model::AreaChanges().Set(2, model::kAreaUnchanged);
  p.SaveOfflineConfig();
  EXPECT_EQ(fs::file_size(replies + "MYBBS.PDQ"), 678u + 21u);
}

TEST_F(BwOfflineConfigTest, PdqBuiltFromTheInformationBlock) {
  formats::BlueWavePacket& p = OpenWithVersion(2);
  bw::InfHeader info;
  platform::RecordFromBytes(info, p.facts.packetInfo);
  platform::SetFieldText(info.keywords[0], "ALPHA");
  platform::SetFieldText(info.filters[9], "OMEGA");
  platform::SetFieldText(info.macros[0], "FIRST MACRO");
  platform::SetFieldText(info.macros[1], "SECOND");
  platform::SetFieldText(info.macros[2], std::string(79, 'M'));  // longer than a .PDQ entry takes
  platform::SetFieldText(info.password, bw::StoredForm("SECRET"));
  info.passwordType = bw::kPasswordReader;
  info.userOptionFlags = bw::kOptionExpertMenus;
  info.fileListType = 2;
  platform::PutU16(info.maxPacketSize, 2048);
  info.autoMacros[1] = 1;
  platform::RecordToBytes(info, p.facts.packetInfo);

  p.LoadOfflineConfig();
  p.SaveOfflineConfig();
  const bw::PdqHeader h = PdqOnDisk();
  EXPECT_EQ(platform::FieldText(h.keywords[0]), "ALPHA");
  EXPECT_EQ(platform::FieldText(h.filters[9]), "OMEGA");
  EXPECT_EQ(platform::FieldText(h.macros[0]), "FIRST MACRO");
  EXPECT_EQ(platform::FieldText(h.macros[1]), "SECOND");
  EXPECT_EQ(platform::FieldText(h.macros[2]), std::string(77, 'M'));
  EXPECT_EQ(Clear(h.password), "SECRET");
  EXPECT_EQ(h.passwordType, bw::kPasswordReader);
  EXPECT_EQ(h.flags, bw::kOptionExpertMenus | bw::kOptionAreaChanges);

  const std::string olc = ReadBytes(replies + "MYBBS.OLC");
  for (const char* line : {"ExpertMenus = ON\r\n", "NewFileList = ANSI\r\n", "MaxPacketSize = 2048K\r\n",
                           "Password = READER,SECRET\r\n", "Macro = Auto,SECOND\r\n", "Keyword = ALPHA\r\n"})
    EXPECT_NE(olc.find(line), std::string::npos) << line;
}

TEST_F(BwOfflineConfigTest, AreaChangeFileReachesPastItsWindow) {
  builders::BwPacket many = testsupport::SampleBwPacket();
  many.areas.clear();
  for (int a = 1; a <= 2500; ++a) {
    builders::BwArea area{std::to_string(a), "AREA" + std::to_string(a), "Area " + std::to_string(a),
                          uint16_t(a % 2 ? builders::kBwAreaActive : 0), 0, {}};
    many.areas.push_back(area);
  }
  formats::BlueWavePacket& p = OpenWithVersion(3, many);
  EXPECT_EQ(fs::file_size(work + "OFFLINE.TMP"), 2500u);
  WriteBytes(replies + "MYBBS.OLC",
             "[Global Mail Host Configuration]\r\nAreaChanges = ON\r\n[AREA2048]\r\n[AREA1]\r\n[AREA2499]\r\n");
  p.LoadOfflineConfig();
  EXPECT_EQ(model::AreaChanges().Get(1), model::kAreaUnchanged);
  EXPECT_EQ(model::AreaChanges().Get(3), model::kAreaDrop);
  EXPECT_EQ(model::AreaChanges().Get(2048), model::kAreaAdd);
  EXPECT_EQ(model::AreaChanges().Get(2499), model::kAreaUnchanged);
  EXPECT_EQ(model::AreaChanges().Get(2500), model::kAreaUnchanged);
  EXPECT_EQ(model::AreaChanges().Get(2501), model::kAreaUnchanged);  // outside: nothing to change
  EXPECT_FALSE(model::AreaChanges().Set(2501, model::kAreaAdd));
  const std::string bytes = ReadBytes(work + "OFFLINE.TMP");
  EXPECT_EQ(bytes[2047], model::kAreaAdd);
  EXPECT_EQ(bytes[1024], model::kAreaDrop);  // area 1025 is active

  p.SaveOfflineConfig();
  const std::string olc = ReadBytes(replies + "MYBBS.OLC");
  EXPECT_NE(olc.find("[AREA1]\r\nScan = ALL\r\n\r\n[AREA2048]\r\nScan = ALL\r\n\r\n[AREA2499]\r\n"), std::string::npos);
  // It is only a go-between: closing it removes it.
  model::AreaChanges().Close();
  EXPECT_FALSE(fs::exists(work + "OFFLINE.TMP"));
}

}  // namespace
