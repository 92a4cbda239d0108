// The offline configuration screens on an opened Blue Wave packet: the menu and what leaving it writes,
// keywords, macros, the options with the password (never drawn in clear), the area-change screen with
// its keys, and the packet menu's entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/translation.h"
#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/offlineconfig.h"
#include "model/areachanges.h"
#include "model/mailpacket.h"
#include "packets/closing.h"
#include "packets/offlineconfig.h"
#include "platform/endian.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
namespace bw = formats::bluewave;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class OfflineConfigTest : public testsupport::PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    config::ResetTranslationTables();
  }
  void TearDown() override {
    model::AreaChanges().Close();
    PacketHomeTest::TearDown();
  }
  // Opens the sample packet of that host version and leaves it open (no keys reach the packet menu).
  formats::BlueWavePacket& OpenPacket(uint8_t version = 3) {
    builders::BwPacket bw = testsupport::SampleBwPacket();
    bw.version = version;
    ZipPacket(bw, "MYBBS.SU1");
    OpenAndStayInMenu("MYBBS.SU1");
    EXPECT_TRUE(model::CurrentPacket());
    return static_cast<formats::BlueWavePacket&>(*model::CurrentPacket());
  }
  // Runs a screen with the keys given; every key must be taken and none may be missing.
  void Run(const std::function<void()>& screen) {
    try {
      screen();
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "the screen waited for more keys";
    }
    EXPECT_EQ(console().PendingInput(), 0u);
  }
  void SetInfo(const std::function<void(bw::InfHeader&)>& change) {
    model::MailPacket& p = *model::CurrentPacket();
    bw::InfHeader info;
    platform::RecordFromBytes(info, p.facts.packetInfo);
    change(info);
    platform::RecordToBytes(info, p.facts.packetInfo);
  }
  std::string Olc() { return ReadBytes(ReplyWork("MYBBS.OLC")); }
  bool HasFile(const std::string& name) { return fs::exists(ReplyWork(name)); }
  static char Hot(int text) {
    const std::string t = config::GetLanguageText(text);
    return t[t.find('~') + 1];
  }
  // A recorded screen's rows (row 1 first).
  static std::vector<std::string> Lines(const std::string& screen) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(screen.substr(at, end - at));
    return lines;
  }
  static std::string Yes() { return std::string(1, config::GetLanguageText(243)[0]); }
  static std::string No() { return std::string(1, config::GetLanguageText(243)[1]); }
};

TEST_F(OfflineConfigTest, EnteringAndLeavingWithoutChangesWritesNothing) {
  for (uint8_t version : {3, 2}) {
    OpenPacket(version);
    for (const std::string& leave : {std::string(1, char(ui::kEsc)), std::string(1, Hot(232))}) {
      Keys(leave);
      Run(packets::EditOfflineConfig);
      for (const char* name : {"MYBBS.OLC", "MYBBS.PDQ", "MYBBS.OL~"}) EXPECT_FALSE(HasFile(name)) << name << int(version);
      EXPECT_FALSE(fs::exists(Work("OFFLINE.TMP")));
      EXPECT_EQ(model::CurrentPacket()->replies.configChanged, 0);
    }
    packets::DestroyPacketObject();
  }
}

TEST_F(OfflineConfigTest, TypedKeywordsAreSentWhenTheUserSaysSo) {
  struct Case {
    uint8_t version;
    std::string answer;
    bool sent, pdq;
  };
  const Case cases[] = {{3, Yes(), true, false}, {2, Yes(), true, true}, {2, No(), false, false}};
  for (const Case& c : cases) {
    for (const std::string& name : FilesIn(Dir(config::Cfg().replyWorkDir))) fs::remove(ReplyWork(name));
    OpenPacket(c.version);
    console().RecordScreens(true);
    // Esc leaves the keywords with what was typed: there is no cancel.
    Keys(std::string(1, Hot(228)) + "PYTHON\r" + "rust" + char(ui::kEsc) + char(ui::kEsc) + c.answer);
    Run(packets::EditOfflineConfig);
    EXPECT_TRUE(console().SawText(config::GetLanguageText(242)));
    EXPECT_EQ(HasFile("MYBBS.OLC"), c.sent) << int(c.version) << c.answer;
    EXPECT_EQ(HasFile("MYBBS.PDQ"), c.pdq) << int(c.version) << c.answer;
    EXPECT_FALSE(HasFile("MYBBS.OL~"));
    if (c.sent) {
      EXPECT_NE(Olc().find("Keyword = PYTHON\r\nKeyword = rust\r\n"), std::string::npos) << Olc();
    }
    if (c.pdq) {
      const std::string pdq = ReadBytes(ReplyWork("MYBBS.PDQ"));
      EXPECT_EQ(pdq.substr(0, 7), std::string("PYTHON\0", 7));
      EXPECT_EQ(pdq.substr(21, 5), std::string("rust\0", 5));
    }
    packets::DestroyPacketObject();
  }
}

TEST_F(OfflineConfigTest, ExistingConfigurationIsKeptOrDropped) {
  const std::string before = "[Global Mail Host Configuration]\r\nKeyword = OLD\r\nMacro = Auto,GET\r\n";
  // Kept: it stays even when nothing changes, and the screens start from what it says.
  OpenPacket(3);
  WriteBytes(ReplyWork("MYBBS.OLC"), before);
  console().RecordScreens(true);
  Keys(Yes() + char(ui::kEsc));
  Run(packets::EditOfflineConfig);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(241)));
  EXPECT_NE(Olc().find("Keyword = OLD\r\n"), std::string::npos);
  EXPECT_NE(Olc().find("Macro = Auto,GET\r\n"), std::string::npos);
  EXPECT_FALSE(HasFile("MYBBS.PDQ"));

  Keys(Yes() + Hot(228));
  Ext(ui::scan::Down);
  Keys(std::string("NEW") + char(ui::kEsc) + char(ui::kEsc) + Yes());
  Run(packets::EditOfflineConfig);
  EXPECT_NE(Olc().find("Keyword = OLD\r\nKeyword = NEW\r\n"), std::string::npos) << Olc();
  EXPECT_NE(Olc().find("Macro = Auto,GET\r\n"), std::string::npos);

  // Dropped: both files go at once, and leaving without changes sends nothing.
  WriteBytes(ReplyWork("MYBBS.PDQ"), std::string(678, '\0'));
  Keys(No() + char(ui::kEsc));
  Run(packets::EditOfflineConfig);
  EXPECT_FALSE(HasFile("MYBBS.OLC"));
  EXPECT_FALSE(HasFile("MYBBS.PDQ"));
}

TEST_F(OfflineConfigTest, MacrosAreTypedInUpperCase) {
  OpenPacket(3);
  Keys(std::string(1, Hot(230)) + "get all\r" + std::string(90, 'x') + char(ui::kEsc) + char(ui::kEsc) + Yes());
  Run(packets::EditOfflineConfig);
  EXPECT_NE(Olc().find("Macro = GET ALL\r\nMacro = " + std::string(77, 'X') + "\r\n"), std::string::npos) << Olc();
}

TEST_F(OfflineConfigTest, OptionsAndPasswordNeverShowTheClearPassword) {
  OpenPacket(3);
  SetInfo([](bw::InfHeader& info) {
    platform::SetFieldText(info.password, bw::StoredForm("SECRET"));
    info.passwordType = bw::kPasswordDoor;
    info.userOptionFlags = bw::kOptionExpertMenus;
  });
  console().RecordScreens(true);
  // Hot keys on, expert menus off, the type one on (door -> reader), and a new password given twice.
  Keys(std::string(1, Hot(231)) + Hot(221));
  Ext(ui::scan::Down);
  Keys("\r");
  Keys(std::string(1, Hot(226)) + Hot(225) + "secret\r" + "newpass\r" + "NEWPASS\r" + char(ui::kEsc) +
       char(ui::kEsc) + Yes());
  Run(packets::EditOfflineConfig);

  for (const char* line : {"MenuHotKeys = ON\r\n", "ExpertMenus = OFF\r\n", "Password = READER,NEWPASS\r\n"})
    EXPECT_NE(Olc().find(line), std::string::npos) << line << Olc();
  EXPECT_TRUE(console().SawText("******"));
  for (const std::string& screen : console().Screens()) {
    EXPECT_EQ(screen.find("SECRET"), std::string::npos);
    EXPECT_EQ(screen.find("secret"), std::string::npos);
    EXPECT_EQ(screen.find("NEWPASS"), std::string::npos);
    EXPECT_EQ(screen.find("newpass"), std::string::npos);
  }
  EXPECT_TRUE(console().SawText(ui::HotTextPlain(config::GetLanguageText(226)) + "Reader"));
  // "Own messages" asks whether they come: so it says yes while their option bit is clear.
  EXPECT_TRUE(console().SawText(ui::HotTextPlain(config::GetLanguageText(224)) + "Yes"));
  EXPECT_NE(Olc().find("SkipUserMsgs = ON\r\n"), std::string::npos);
}

TEST_F(OfflineConfigTest, PasswordDialogRefusesWhatDoesNotMatch) {
  struct Case {
    const char* what;
    std::string answers;
    int notice;  // language text shown, 0 for none
    const char* password;
  };
  const Case cases[] = {
      {"wrong current password", "WRONG\r", 219, "SECRET"},
      {"new ones differ", "SECRET\rONE\rTWO\r", 220, "SECRET"},
      {"Esc at a question", std::string("SECRET\rONE") + char(ui::kEsc), 0, "SECRET"},
      {"empty new password clears it", "SECRET\r\r\r", 0, ""},
  };
  for (const Case& c : cases) {
    OpenPacket(3);
    SetInfo([](bw::InfHeader& info) {
      platform::SetFieldText(info.password, bw::StoredForm("SECRET"));
      info.passwordType = bw::kPasswordBoth;
    });
    console().RecordScreens(true);
    Keys(std::string(1, Hot(225)) + c.answers);
    if (c.notice) Key(' ');  // the notice goes at a key
    Keys(std::string(1, char(ui::kEsc)));
    Run(packets::EditOptionsAndPassword);
    if (c.notice) {
      EXPECT_TRUE(console().SawText(config::GetLanguageText(c.notice))) << c.what;
    }
    const bw::PdqHeader h = static_cast<formats::BlueWavePacket&>(*model::CurrentPacket()).CurrentPdqHeader();
    EXPECT_EQ(bw::ClearForm(platform::FieldText(h.password)), c.password) << c.what;
    EXPECT_EQ(h.passwordType, bw::kPasswordBoth) << c.what;
    fs::remove(ReplyWork("MYBBS.PDQ"));
    packets::DestroyPacketObject();
  }
}

TEST_F(OfflineConfigTest, AreaChangeScreenShowsEveryAreaWithItsMark) {
  OpenPacket(3);
  ASSERT_TRUE(model::AreaChanges().Create(3));
  model::AreaChanges().Set(2, model::kAreaAdd);
  console().RecordScreens(true);
  Keys("\r");
  Run(packets::EditAreaChanges);
  // The rows as the screen stood when it was left: mark, number ending at column 9, type, title, tag.
  const std::vector<std::string> rows = Lines(console().Screens().back());
  ASSERT_GE(rows.size(), 8u);
  EXPECT_NE(rows[2].find(config::GetLanguageText(21)), std::string::npos);
  EXPECT_NE(rows[3].find(std::string(config::GetLanguageText(99)) + " "), std::string::npos);
  EXPECT_NE(rows[3].find("Area tag"), std::string::npos);
  EXPECT_NE(rows[5].find("\u25A0    1 Local Main Board"), std::string::npos) << rows[5];
  EXPECT_NE(rows[5].find(" MAIN "), std::string::npos);
  EXPECT_NE(rows[6].find("+    2 Local Local Chat"), std::string::npos) << rows[6];
  EXPECT_NE(rows[7].find("\u25A0    3 Echo  C Programming"), std::string::npos) << rows[7];
  EXPECT_NE(rows[7].find(" C_ECHO "), std::string::npos);
  EXPECT_EQ(model::CurrentPacket()->replies.configChanged, 1);
}

TEST_F(OfflineConfigTest, AreaChangeKeys) {
  struct Case {
    uint32_t area;  // 1 is active, 2 is not
    std::vector<int> keys;  // characters, or scan codes as negative numbers
    uint8_t expected;
  };
  const int ins = -ui::scan::Insert, del = -ui::scan::Delete, up = -ui::scan::Up;
  const Case cases[] = {
      {1, {ins}, model::kAreaUnchanged},  // an active area cannot be added
      {1, {del}, model::kAreaDrop},
      {1, {del, ins}, model::kAreaUnchanged},
      {1, {'+'}, model::kAreaAdd},
      {1, {'+', '-'}, model::kAreaUnchanged},
      {1, {' '}, model::kAreaDrop},
      {1, {' ', up, ' '}, model::kAreaUnchanged},
      {2, {del}, model::kAreaUnchanged},  // an area not sent cannot be dropped
      {2, {ins}, model::kAreaAdd},
      {2, {ins, del}, model::kAreaUnchanged},
      {2, {'-'}, model::kAreaDrop},
      {2, {' '}, model::kAreaAdd},
  };
  OpenPacket(3);
  for (const Case& c : cases) {
    ASSERT_TRUE(model::AreaChanges().Create(3));
    if (c.area == 2) Ext(ui::scan::Down);
    for (int key : c.keys) {
      if (key < 0)
        Ext(uint8_t(-key));
      else
        Key(uint8_t(key));
    }
    Keys(std::string(1, char(ui::kEsc)));
    Run(packets::EditAreaChanges);
    EXPECT_EQ(model::AreaChanges().Get(c.area), c.expected) << c.area << " " << c.keys.size();
    EXPECT_EQ(ReadBytes(Work("OFFLINE.TMP"))[c.area - 1], char(c.expected));  // written at once
  }
}

TEST_F(OfflineConfigTest, AreaChangesTravelInTheOlc) {
  OpenPacket(2);
  Keys(std::string(1, Hot(227)));
  Ext(ui::scan::Down);
  Ext(ui::scan::Insert);  // LOCAL wanted
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);  // C_ECHO no more
  Keys(std::string("\r") + char(ui::kEsc) + Yes());
  Run(packets::EditOfflineConfig);
  EXPECT_NE(Olc().find("AreaChanges = ON\r\n"), std::string::npos);
  EXPECT_NE(Olc().find("\r\n[MAIN]\r\nScan = ALL\r\n\r\n[LOCAL]\r\nScan = ALL\r\n"), std::string::npos) << Olc();
  EXPECT_EQ(Olc().find("[C_ECHO]"), std::string::npos);
  const std::string pdq = ReadBytes(ReplyWork("MYBBS.PDQ"));
  ASSERT_EQ(pdq.size(), 678u + 2 * 21u);
  EXPECT_EQ(pdq.substr(678 + 21, 6), std::string("LOCAL\0", 6));
  EXPECT_EQ(model::CurrentPacket()->replies.configChanged, 1);
}

TEST_F(OfflineConfigTest, BoardThatAllowsNoOfflineConfiguration) {
  OpenPacket(3);
  model::CurrentPacket()->facts.canConfigureOffline = 0;
  console().RecordScreens(true);
  Key(' ');
  Run(packets::EditOfflineConfig);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(215)));
  EXPECT_FALSE(console().SawText(ui::HotTextPlain(config::GetLanguageText(227))));
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().replyWorkDir)) == std::vector<std::string>{"MYBBS.UPL"});
}

TEST_F(OfflineConfigTest, PacketMenuEntryLeadsToTheMenu) {
  builders::BwPacket bw = testsupport::SampleBwPacket();
  ZipPacket(bw, "MYBBS.SU1");
  console().RecordScreens(true);
  Keys(std::string(1, Hot(17)) + Hot(232));
  OpenAndStayInMenu("MYBBS.SU1");
  for (int text = 227; text <= 232; ++text) EXPECT_TRUE(console().SawText(ui::HotTextPlain(config::GetLanguageText(text)))) << text;
  EXPECT_FALSE(HasFile("MYBBS.OLC"));
}

TEST_F(OfflineConfigTest, ClosingPacksTheConfigurationIntoTheReplyPacket) {
  struct Case {
    uint8_t version;
    bool change;
    std::vector<std::string> packed;  // empty: no reply packet at all
  };
  const Case cases[] = {
      {2, true, {"MYBBS.OLC", "MYBBS.PDQ"}},
      {3, true, {"MYBBS.OLC"}},
      {3, false, {}},
  };
  for (const Case& c : cases) {
    fs::remove(Upload("MYBBS.new"));
    OpenPacket(c.version);
    if (c.change)
      Keys(std::string(1, Hot(228)) + "PYTHON" + char(ui::kEsc) + char(ui::kEsc) + Yes());
    else
      Keys(std::string(1, char(ui::kEsc)));
    Run(packets::EditOfflineConfig);
    packets::ClosePacket();
    EXPECT_EQ(fs::exists(Upload("MYBBS.new")), !c.packed.empty()) << int(c.version);
    if (c.packed.empty()) continue;
    const std::string listing = ZipListing(Upload("MYBBS.new"));
    for (const std::string& name : c.packed) EXPECT_NE(listing.find(name), std::string::npos) << name << listing;
    for (const char* name : {"MYBBS.OL~", "OFFLINE.TMP"}) EXPECT_EQ(listing.find(name), std::string::npos) << name;
    if (c.version > 2) {
      EXPECT_EQ(listing.find("MYBBS.PDQ"), std::string::npos);
    }
  }
}

}  // namespace
