// Closing packets: the close window's choices, the read marks stored back into the packet archive, the
// packets.inf record, renaming to the next number, deleting, moving, and packing the reply packet with
// its ".bak" safety.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "formats/formattable.h"
#include "model/records.h"
#include "packets/closing.h"
#include "packets/opening.h"
#include "packets/packetinfo.h"
#include "packets/restartfile.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "tests/support/help.h"
#include "tests/support/packet_home.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class PacketCloseTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;  // the choices each test makes are its own
    bw = testsupport::SampleBwPacket();
    packetPath = ZipPacket(bw, "MYBBS.SU1");
    // A date the packet keeps through storing the read marks.
    platform::SetFileTime(packetPath, 1700000000 - 86400);
  }
  // Marks the first count messages of area "1" read.
  static void MarkRead(uint32_t count) {
    model::MailPacket& packet = *model::CurrentPacket();
    ASSERT_TRUE(packet.SelectArea("1"));
    for (uint32_t n = 1; n <= count; ++n) packet.SetMessageFlags(n, packet.GetMessageFlags(n) | model::kMsgRead);
    packet.FlushMessageFlags();
  }
  static std::vector<packets::PacketInfo> Records() { return testsupport::PacketsInfRecords(); }
  // The close window of MYBBS.SU1 as opening leaves it with nothing chosen: the next number suggested.
  static void FreshCloseWindow() {
    model::PacketState().packetFileName = "MYBBS.SU1";
    model::PacketState().packetBaseName = "MYBBS";
    packets::Session().closeOptions = packets::CloseOptions{};
    packets::Session().closeOptions.newName = "MYBBS.001";
  }
  uint32_t TotalMessages() const {
    uint32_t total = 0;
    for (const builders::BwArea& area : bw.areas) total += uint32_t(area.messages.size());
    return total;
  }

  builders::BwPacket bw;
  std::string packetPath;
};

TEST_F(PacketCloseTest, NextFreeNumberFollowsTheLargestNumberedCopy) {
  struct Case {
    std::vector<std::string> files;
    uint8_t type;
    std::string expected;
  };
  const Case cases[] = {
      {{}, formats::kBlueWave, "MYBBS.001"},
      {{"MYBBS.001", "MYBBS.002", "MYBBS.007"}, formats::kBlueWave, "MYBBS.008"},
      {{"mybbs.012", "MYBBS.TXT"}, formats::kQwk, "MYBBS.013"},
      {{"MYBBS.12X", "OTHER.050"}, formats::kBlueWave, "MYBBS.013"},
      {{"MYBBS.999"}, formats::kBlueWave, "MYBBS.1000"},
      {{"omenab.004", "MYBBS.009"}, formats::kOmen, "omenab.005"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : FilesIn(Dir(config::Cfg().packetDir))) fs::remove(Download(name));
    for (const std::string& name : c.files) WriteBytes(Download(name), "x");
    model::PacketState().packetBaseName = "MYBBS";
    formats::UsePacketFormat(c.type);
    model::PacketState().omenId = "ab";
    EXPECT_EQ(packets::NextFreeName(), c.expected) << c.expected;
  }
}

TEST_F(PacketCloseTest, FirstChoicesComeFromTheSettings) {
  struct Case {
    uint16_t flags;
    const char* fileName;
    bool rename, saveMarks, move;
  };
  const Case cases[] = {
      {0, "MYBBS.SU1", false, false, false},
      {config::kAutoRenamePacket, "MYBBS.SU1", true, false, false},
      {config::kAutoRenamePacket, "MYBBS.004", false, false, false},
      {config::kAutoRenamePacket, "MYBBS.04A", true, false, false},
      {config::kAutoSaveBookmarks, "MYBBS.SU1", false, true, false},
      {config::kAutoMovePacket | config::kAutoSaveBookmarks, "MYBBS.SU1", false, true, true},
  };
  for (const Case& c : cases) {
    config::Cfg().packetFlags = c.flags;
    model::PacketState().packetFileName = c.fileName;
    model::PacketState().packetBaseName = "MYBBS";
    packets::Session().closeOptions.deleteIt = true;
    packets::InitCloseOptions();
    const packets::CloseOptions& o = packets::Session().closeOptions;
    EXPECT_EQ(o.renameIt, c.rename) << c.flags << c.fileName;
    EXPECT_EQ(o.saveReadMarks, c.saveMarks) << c.flags;
    EXPECT_EQ(o.moveIt, c.move) << c.flags;
    EXPECT_FALSE(o.deleteIt);
    EXPECT_EQ(o.newName, "MYBBS.001");
  }
}

TEST_F(PacketCloseTest, ReadMarksGoBackIntoTheArchiveAndTheRecordIsWritten) {
  int64_t packetTime = platform::FileTime(packetPath);
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  MarkRead(2);
  packets::CloseOptions& options = packets::Session().closeOptions;
  options.saveReadMarks = true;
  options.hasDescription = true;
  options.descriptionText = "Weekly mail";
  packets::ClosePacket();

  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_NE(ZipListing(packetPath).find("MYBBS.xti"), std::string::npos) << ZipListing(packetPath);
  EXPECT_EQ(platform::FileTime(packetPath), packetTime);
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().workDir)).empty());
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().replyWorkDir)).empty());
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));

  ASSERT_EQ(Records().size(), 1u);
  packets::PacketInfo r = Records().at(0);
  EXPECT_EQ(platform::FieldText(r.fileName), "MYBBS.SU1");
  EXPECT_EQ(packets::PacketSizeOf(r), platform::FileSize(packetPath));
  EXPECT_EQ(int64_t(uint32_t(r.packetTime)), packetTime);
  EXPECT_EQ(platform::FieldText(r.description), "Weekly mail");
  EXPECT_EQ(r.packetType, formats::kBlueWave);
  EXPECT_EQ(uint16_t(r.totalMessages), TotalMessages());
  EXPECT_EQ(uint16_t(r.personalMessages), 2);
  EXPECT_EQ(r.percentRead, 100 - (TotalMessages() - 2) * 100 / TotalMessages());
  EXPECT_EQ(r.keptUnpacked, 0);
  EXPECT_EQ(r.archiverType, 1);
  EXPECT_EQ(platform::FieldText(r.replyBaseName), "MYBBS");

  // Opened again, the marks are still there, and closing again rewrites the same record.
  packets::CurrentPacketInfo() = r;
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  ASSERT_TRUE(model::CurrentPacket()->SelectArea("1"));
  EXPECT_TRUE(model::CurrentPacket()->GetMessageFlags(1) & model::kMsgRead);
  EXPECT_TRUE(model::CurrentPacket()->GetMessageFlags(2) & model::kMsgRead);
  EXPECT_FALSE(model::CurrentPacket()->GetMessageFlags(3) & model::kMsgRead);
  EXPECT_EQ(packets::Session().closeOptions.descriptionText, "Weekly mail");
  packets::ClosePacket();
  EXPECT_EQ(Records().size(), 1u);
}

// Storing the read marks of a Blue Wave packet passes every work file to the archiver: files of the
// packet named like options must go back in as files and not tell zip to run a command.
TEST_F(PacketCloseTest, PacketFilesNamedLikeOptionsStayFiles) {
  const std::string scratch = home.file("odd") + "/";
  fs::create_directories(scratch);
  for (const char* name : {"-T", "-TTtouch RAN"}) WriteBytes(scratch + name, "x");
  ASSERT_TRUE(builders::ZipFiles(packetPath, {scratch + "-T", scratch + "-TTtouch RAN"}));
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  ASSERT_TRUE(fs::exists(Work("-T")));
  MarkRead(1);
  packets::Session().closeOptions.saveReadMarks = true;
  {
    testsupport::ScopedCwd back(fs::current_path());  // storing the marks leaves us in the work directory
    packets::StoreReadMarks();
  }
  EXPECT_FALSE(fs::exists(Work("RAN")));
  const std::string listing = ZipListing(packetPath);
  EXPECT_NE(listing.find("MYBBS.xti"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" -T\n"), std::string::npos) << listing;
}

TEST_F(PacketCloseTest, WithoutSavingReadMarksTheArchiveIsLeftAlone) {
  std::string before = ReadBytes(packetPath);
  OpenAndStayInMenu("MYBBS.SU1");
  MarkRead(1);
  packets::Session().closeOptions.saveReadMarks = false;
  packets::ClosePacket();
  EXPECT_EQ(ReadBytes(packetPath), before);
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(PacketCloseTest, WhatHappensToThePacketFile) {
  struct Case {
    const char* what;
    bool rename, remove, move;
    const char* recordNamedLikeNewName;  // an older record with that name, or null
    std::vector<std::string> download, old;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"kept", false, false, false, nullptr, {"MYBBS.SU1"}, {}, {"MYBBS.SU1"}},
      {"numbered", true, false, false, nullptr, {"MYBBS.001"}, {}, {"MYBBS.001"}},
      {"number already recorded", true, false, false, "mybbs.001", {"MYBBS.SU1"}, {}, {"mybbs.001", "MYBBS.SU1"}},
      {"deleted", false, true, false, nullptr, {}, {}, {}},
      {"moved", false, false, true, nullptr, {}, {"MYBBS.SU1"}, {}},
  };
  for (const Case& c : cases) {
    fs::remove(packets::PacketsInfPath());
    for (const std::string& name : FilesIn(Dir(config::Cfg().packetDir))) fs::remove(Download(name));
    for (const std::string& name : FilesIn(Dir(config::Cfg().oldPacketDir))) fs::remove(OldPackets(name));
    packetPath = ZipPacket(bw, "MYBBS.SU1");
    if (c.recordNamedLikeNewName) {
      packets::PacketsInf inf;
      ASSERT_TRUE(inf.Open());
      packets::PacketInfo other{};
      platform::SetFieldText(other.fileName, c.recordNamedLikeNewName);
      other.packetSize = 1;
      inf.Write(0, other);
    }
    packets::CurrentPacketInfo() = packets::PacketInfo{};
    OpenAndStayInMenu("MYBBS.SU1");
    ASSERT_TRUE(model::CurrentPacket()) << c.what;
    packets::CloseOptions& o = packets::Session().closeOptions;
    o.renameIt = c.rename;
    o.deleteIt = c.remove;
    o.moveIt = c.move;
    packets::ClosePacket();
    EXPECT_EQ(FilesIn(Dir(config::Cfg().packetDir)), c.download) << c.what;
    EXPECT_EQ(FilesIn(Dir(config::Cfg().oldPacketDir)), c.old) << c.what;
    std::vector<std::string> names;
    for (const packets::PacketInfo& r : Records()) names.push_back(platform::FieldText(r.fileName));
    EXPECT_EQ(names, c.records) << c.what;
  }
}

TEST_F(PacketCloseTest, PacketOutsideTheDownloadDirectoryGetsNoRecord) {
  fs::create_directories(Download("sub"));
  fs::rename(packetPath, Download("sub/MYBBS.SU1"));
  packets::Session().browsedDir = Download("sub/");
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  packets::ClosePacket();
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(fs::exists(Download("sub/MYBBS.SU1")));
}

class PackRepliesTest : public PacketCloseTest {
 protected:
  void SetUp() override {
    PacketCloseTest::SetUp();
    model::OpenPacketState& state = model::PacketState();
    state.packetBaseName = "MYBBS";
    formats::UsePacketFormat(formats::kBlueWave);
    state.replyExtension = ".new";
    state.archiverCode = 1;
    state.repliesLoaded = true;
    WriteBytes(Upload("MYBBS.new"), "old reply packet");
    console().RecordScreens(true);
  }
};

TEST_F(PackRepliesTest, ReplyPacketIsPackedOnlyWhenThereIsSomethingToSend) {
  struct Case {
    const char* what;
    bool repliesLoaded;
    uint32_t replyCount;
    bool configChanged;
    std::vector<std::string> replyWorkFiles;
    bool packed;      // a new reply packet with the reply work files
    bool oldRemains;  // the old reply packet is still there as it was
  };
  const Case cases[] = {
      {"left alone at opening", false, 3, false, {"MYBBS.UPL"}, false, true},
      {"nothing to send", true, 0, false, {}, false, false},
      {"replies", true, 2, false, {"MYBBS.UPL", "MYBBS.NET"}, true, false},
      {"changed offline configuration", true, 0, true, {"MYBBS.OLC"}, true, false},
      {"file requests only", true, 0, false, {"MYBBS.req"}, true, false},
      {"keywords only", true, 0, false, {"MYBBS.pdq"}, true, false},
  };
  for (const Case& c : cases) {
    WriteBytes(Upload("MYBBS.new"), "old reply packet");
    packets::ClearReplyWorkDir();
    for (const std::string& name : c.replyWorkFiles) WriteBytes(ReplyWork(name), name);
    model::PacketState().repliesLoaded = c.repliesLoaded;
    EXPECT_TRUE(packets::PackReplies(c.configChanged, c.replyCount)) << c.what;
    EXPECT_FALSE(fs::exists(Upload("MYBBS.bak"))) << c.what;
    if (c.oldRemains) {
      EXPECT_EQ(ReadBytes(Upload("MYBBS.new")), "old reply packet") << c.what;
    } else if (c.packed) {
      std::string listing = ZipListing(Upload("MYBBS.new"));
      for (const std::string& name : c.replyWorkFiles) EXPECT_NE(listing.find(name), std::string::npos) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(Upload("MYBBS.new"))) << c.what;
    }
  }
}

TEST_F(PackRepliesTest, FailedPackingRestoresTheOldReplyPacket) {
  platform::SetFieldText(config::Cfg().zipPackCommand, "false");
  WriteBytes(ReplyWork("MYBBS.UPL"), "new replies");
  Key(' ');
  EXPECT_FALSE(packets::PackReplies(false, 1));
  EXPECT_TRUE(console().SawText("Packet not found!"));
  EXPECT_TRUE(console().SawText("Reply packet not found, you possibly have invalid packer"));
  EXPECT_TRUE(console().SawText("Press any key to continue"));
  EXPECT_EQ(ReadBytes(Upload("MYBBS.new")), "old reply packet");
  EXPECT_FALSE(fs::exists(Upload("MYBBS.bak")));
  EXPECT_TRUE(fs::exists(ReplyWork("MYBBS.UPL")));
}

TEST_F(PacketCloseTest, FailedPackingAtCloseKeepsTheWorkAndTheRestartFile) {
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  std::string restart = ReadBytes(packets::RestartFilePath());
  ASSERT_EQ(restart.size(), packets::kRestartRecordSize);
  WriteBytes(ReplyWork("MYBBS.REQ"), "FILES.ZIP");
  platform::SetFieldText(config::Cfg().zipPackCommand, "false");
  packets::Session().closeOptions.saveReadMarks = false;
  console().RecordScreens(true);
  Key(' ');
  packets::ClosePacket();
  EXPECT_TRUE(console().SawText("Packet not found!"));
  EXPECT_EQ(ReadBytes(packets::RestartFilePath()), restart);
  EXPECT_TRUE(fs::exists(Work("MYBBS.INF")));
  EXPECT_TRUE(fs::exists(ReplyWork("MYBBS.REQ")));
  EXPECT_FALSE(model::CurrentPacket());
}

TEST_F(PacketCloseTest, CloseWindowKeys) {
  struct Case {
    const char* what;
    std::function<void()> keys;
    bool closes;
    bool saveMarks, description, rename, remove, move;
    std::string descriptionText;
  };
  // The keys are copied: an initializer_list's array dies with the full expression that made it.
  auto keys = [&](std::initializer_list<int> list) {
    return [this, list = std::vector<int>(list)] {
      for (int k : list) k < 0 ? Ext(uint8_t(-k)) : Key(uint8_t(k));
    };
  };
  const int altR = -19;
  const Case cases[] = {
      {"nothing", keys({ui::kEnter}), true, false, false, false, false, false, ""},
      {"back to the menu", keys({ui::kEsc}), false, false, false, false, false, false, ""},
      {"read marks", keys({'r', ui::kEnter}), true, true, false, false, false, false, ""},
      {"read marks twice", keys({'R', 'r', ui::kEnter}), true, false, false, false, false, false, ""},
      {"read marks with Alt", keys({altR, ui::kEnter}), true, true, false, false, false, false, ""},
      {"delete clears rename and move", keys({'n', ui::kEnter, 'm', 'd', ui::kEnter}), true, false, false, false, true,
       false, ""},
      {"move clears delete", keys({'d', 'm', ui::kEnter}), true, false, false, false, false, true, ""},
      {"numbering clears delete", keys({'d', 'n', ui::kEnter, ui::kEnter}), true, false, false, true, false, false, ""},
      {"numbering left with Esc", keys({'n', ui::kEsc, ui::kEnter}), true, false, false, false, false, false, ""},
      {"description", keys({'e', 'H', 'i', ui::kEnter, ui::kEnter}), true, false, true, false, false, false, "Hi"},
      {"description left with Esc", keys({'e', 'H', 'i', ui::kEsc, ui::kEnter}), true, false, false, false, false,
       false, "Hi"},
  };
  for (const Case& c : cases) {
    FreshCloseWindow();
    c.keys();
    console().RecordScreens(true);
    EXPECT_EQ(packets::AskCloseOptions(), c.closes) << c.what;
    EXPECT_EQ(console().PendingInput(), 0u) << c.what;
    const packets::CloseOptions& o = packets::Session().closeOptions;
    EXPECT_EQ(o.saveReadMarks, c.saveMarks) << c.what;
    EXPECT_EQ(o.hasDescription, c.description) << c.what;
    EXPECT_EQ(o.renameIt, c.rename) << c.what;
    EXPECT_EQ(o.deleteIt, c.remove) << c.what;
    EXPECT_EQ(o.moveIt, c.move) << c.what;
    EXPECT_EQ(o.descriptionText, c.descriptionText) << c.what;
    EXPECT_EQ(o.newName, "MYBBS.001") << c.what;
  }
  EXPECT_TRUE(console().SawText(config::GetLanguageText(48) + std::string("MYBBS.SU1")));
  for (int text : {49, 50, 51, 52, 240}) EXPECT_TRUE(console().SawText("[ ] " + Plain(text))) << text;
}

TEST_F(PacketCloseTest, RenameFieldReplacesTheSuggestedNameAndTakesOnlyPlainNames) {
  struct Case {
    const char* what;
    std::function<void()> keys;
    std::string newName;
    bool refused;  // an error window was shown on the way
  };
  auto type = [this](const std::string& text) {
    for (char c : text) Key(uint8_t(c));
  };
  const Case cases[] = {
      {"typed name replaces the suggestion", [&] { Key('n'), type("OTHER.005"), Key(ui::kEnter); }, "OTHER.005",
       false},
      {"Enter keeps the suggestion", [&] { Key('n'), Key(ui::kEnter); }, "MYBBS.001", false},
      {"after End typing goes on", [&] { Key('n'), Ext(ui::scan::End), type("X"), Key(ui::kEnter); }, "MYBBS.001X",
       false},
      {"a name with a slash stays for correcting",
       [&] {
         Key('n'), type("../x/"), Key(ui::kEnter);
         Key(' ');  // the error window
         for (int i = 0; i < 5; ++i) Key(ui::kBackspace);
         type("FINE.002"), Key(ui::kEnter);
       },
       "FINE.002", true},
      {"dot dot is no name either",
       [&] {
         Key('n'), type(".."), Key(ui::kEnter);
         Key(' ');
         Key(ui::kBackspace), Key(ui::kBackspace), type("OK.1"), Key(ui::kEnter);
       },
       "OK.1", true},
  };
  for (const Case& c : cases) {
    FreshCloseWindow();
    c.keys();
    Key(ui::kEnter);  // close
    console().RecordScreens(true);
    EXPECT_TRUE(packets::AskCloseOptions()) << c.what;
    EXPECT_EQ(console().PendingInput(), 0u) << c.what;
    EXPECT_EQ(packets::Session().closeOptions.newName, c.newName) << c.what;
    EXPECT_TRUE(packets::Session().closeOptions.renameIt) << c.what;
    EXPECT_EQ(console().SawText("is not a plain file name"), c.refused) << c.what;
    console().RecordScreens(false);
  }
}

TEST_F(PacketCloseTest, LongPacketNameIsNumberedWhole) {
  const std::string name = "UQWKTEST-NOHDR12.SU1";  // 20 characters
  ASSERT_EQ(name.size(), 20u);
  fs::remove(packetPath);
  // The board's files carry the long name too (no packet id): it is the base name of the numbered copies.
  bw.baseName = "UQWKTEST-NOHDR12";
  bw.packetIdForm = builders::BwPacketIdForm::kEmpty;
  packetPath = ZipPacket(bw, name);
  config::Cfg().packetFlags = config::kAutoRenamePacket;
  OpenAndStayInMenu(name);
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(packets::Session().closeOptions.newName, "UQWKTEST-NOHDR12.001");
  Key('n');           // the number editor shows the whole name
  Key(ui::kEnter);    // and keeps it
  Key(ui::kEnter);    // close
  ASSERT_TRUE(packets::AskCloseOptions());
  EXPECT_EQ(packets::Session().closeOptions.newName, "UQWKTEST-NOHDR12.001");
  packets::ClosePacket();
  EXPECT_EQ(FilesIn(Dir(config::Cfg().packetDir)), std::vector<std::string>{"UQWKTEST-NOHDR12.001"});
}

TEST_F(PacketCloseTest, F1ListsTheCloseWindowKeys) {
  model::PacketState().packetFileName = "MYBBS.SU1";
  console().RecordScreens(true);
  Ext(ui::scan::F1);
  Key(ui::kEsc);    // the help goes
  Key(ui::kEnter);  // close
  EXPECT_TRUE(packets::AskCloseOptions());
  const std::string screen = "Close window";
  for (int text : {49, 50, 51, 52, 240}) {
    const std::string t = config::GetLanguageText(text);
    const std::string hot(1, char(std::toupper(uint8_t(t[t.find('~') + 1]))));
    EXPECT_TRUE(testsupport::HelpShows(console(), screen, hot + ", Alt-" + hot, Plain(text))) << text;
  }
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Enter", "Close the packet as chosen"));
  EXPECT_TRUE(testsupport::HelpShows(console(), screen, "Esc", "Back to the packet menu"));
}

TEST_F(PacketCloseTest, CheckMarksShowTheChoices) {
  model::PacketState().packetFileName = "MYBBS.SU1";
  packets::CloseOptions& o = packets::Session().closeOptions;
  o.saveReadMarks = true;
  o.moveIt = true;
  // The window as it was presented when the first key was waited for.
  try {
    packets::AskCloseOptions();
  } catch (const platform::KeysExhausted&) {
  }
  int w = std::max({config::LongestText(49, 52), int(std::string(config::GetLanguageText(240)).size()),
                    int(std::string(config::GetLanguageText(48)).size() + 10)}) /
          2;
  std::vector<std::string> seen;
  for (int row : {12, 13, 15, 16, 17}) {
    std::string box;
    for (int x = 40 - w; x <= 40 - w + 2; ++x) box += char(console().CharAt(x, row));
    seen.push_back(box);
  }
  std::vector<std::string> expected = {"[\xFB]", "[ ]", "[ ]", "[ ]", "[\xFB]"};
  EXPECT_EQ(seen, expected);
}

TEST_F(PacketCloseTest, TheWindowDrawsItselfAgainCentredAtANewTerminalSize) {
  model::PacketState().packetFileName = "MYBBS.SU1";
  packets::CloseOptions& o = packets::Session().closeOptions;
  o.saveReadMarks = false;
  o.moveIt = true;
  // Its cells used to stay where the old size had them, cut off when the terminal narrowed.
  console().RecordScreens(true);
  console().PushResize(120, 30);
  Key(ui::kEnter);
  EXPECT_TRUE(packets::AskCloseOptions());
  const int w = std::max({config::LongestText(49, 52), int(std::string(config::GetLanguageText(240)).size()),
                          int(std::string(config::GetLanguageText(48)).size() + 10)}) /
                2;
  ASSERT_FALSE(console().Screens().empty());
  // The screen at the key wait after the new size, row by row as cells.
  std::vector<std::string> rows;
  std::istringstream lines(console().Screens().back());
  for (std::string line; std::getline(lines, line);) rows.push_back(platform::Utf8ToCp437(line));
  ASSERT_EQ(rows.size(), 30u);
  ASSERT_EQ(rows[0].size(), 120u);
  const size_t box = size_t(60 - w - 1);
  EXPECT_EQ(rows[12 - 1].substr(box, 3), "[ ]") << console().Screens().back();
  EXPECT_EQ(rows[17 - 1].substr(box, 3), "[\xFB]") << console().Screens().back();
}

TEST_F(PacketCloseTest, ClearingTheWorkDirectoryRemovesFilesOnly) {
  WriteBytes(Work("A.TXT"), "a");
  WriteBytes(Work("~RESTART.COR"), "r");
  fs::create_directories(Work("KEEP"));
  WriteBytes(ReplyWork("B.NEW"), "b");
  packets::ClearWorkDir();
  EXPECT_EQ(FilesIn(Dir(config::Cfg().workDir)), std::vector<std::string>{"KEEP"});
  EXPECT_EQ(FilesIn(Dir(config::Cfg().replyWorkDir)), std::vector<std::string>{"B.NEW"});
  packets::ClearReplyWorkDir();
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().replyWorkDir)).empty());
}

}  // namespace
