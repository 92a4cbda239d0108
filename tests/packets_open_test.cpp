// Opening packets: recognising the format, unpacking with the real archiver, the restart file, the packet
// menu's information, the failure windows and the question about an old reply packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/language.h"
#include "config/mainactions.h"
#include "entry/templates.h"
#include "formats/formattable.h"
#include "model/templatehook.h"
#include "packets/archivers.h"
#include "packets/opening.h"
#include "packets/restartfile.h"
#include "packets/runarchiver.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/packet_home.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using config::ColourEntry;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class PacketOpenTest : public PacketHomeTest {
 protected:
  // Loose files in the work directory, as an archiver would have left them.
  void PutWorkFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteBytes(Work(name), "x");
  }
  // Adds symbolic links (name, target) to a zip archive as links, the way zip -y stores them.
  void ZipLinks(const std::string& archive, const std::string& scratch,
                const std::vector<std::pair<std::string, std::string>>& links) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string names;
    for (const auto& [name, target] : links) {
      fs::create_symlink(target, fs::path(scratch) / name);
      names += " " + ShellQuoted(name);
    }
    testsupport::CommandOutput("cd " + ShellQuoted(scratch) + " && zip -q -y " + ShellQuoted(archive) + names);
  }
};

TEST_F(PacketOpenTest, FormatIsRecognisedFromTheWorkFilesInOrder) {
  struct Case {
    std::vector<std::string> files;
    uint8_t archiverCode;
    uint8_t expected;
  };
  const Case cases[] = {
      {{"MYBBS.HD", "MYBBS.DAT"}, 1, formats::kHippo},
      {{"mybbs.hd"}, 1, formats::kHippo},
      {{"GRABFILE.HD"}, 1, formats::kHippo},  // boards name it so whatever the packet is called
      {{"AREAS", "0000001.MSG"}, 1, formats::kSoup},
      {{"areas"}, 4, formats::kSoup},
      {{"CONTROL.DAT", "MESSAGES.DAT"}, 1, formats::kQwk},
      {{"control.dat"}, 2, formats::kQwk},
      {{"NEWMSGAB.TXT"}, 1, formats::kOmen},
      {{"newmsgxy.txt"}, 1, formats::kOmen},
      {{"MYBBS.INF", "MYBBS.MIX", "MYBBS.FTI", "MYBBS.DAT"}, 1, formats::kBlueWave},
      {{"mybbs.inf"}, 1, formats::kBlueWave},
      // The first test that finds a file decides.
      {{"MYBBS.HD", "AREAS", "CONTROL.DAT"}, 1, formats::kHippo},
      {{"AREAS", "CONTROL.DAT", "MYBBS.INF"}, 1, formats::kSoup},
      {{"CONTROL.DAT", "NEWMSGAB.TXT", "MYBBS.INF"}, 1, formats::kQwk},
      {{"NEWMSGAB.TXT", "MYBBS.INF"}, 1, formats::kOmen},
      {{"README.TXT", "NEWMSG.TXT"}, 1, formats::kNoPacket},
      {{}, 1, formats::kNoPacket},
      {{}, 6, formats::kJam},
      {{"MYBBS.INF"}, 6, formats::kJam},
  };
  for (const Case& c : cases) {
    packets::ClearWorkDir();
    PutWorkFiles(c.files);
    model::PacketState().packetBaseName = "MYBBS";
    model::PacketState().archiverCode = c.archiverCode;
    std::string set;
    for (const std::string& f : c.files) set += f + " ";
    EXPECT_EQ(packets::DetectFormat(), c.expected) << set << "archiver " << int(c.archiverCode);
  }
}

TEST_F(PacketOpenTest, BlueWavePacketIsUnpackedAndShownInThePacketMenu) {
  builders::BwPacket bw = testsupport::SampleBwPacket();
  std::string path = ZipPacket(bw, "MYBBS.SU1");
  packets::PacketInfo& info = packets::CurrentPacketInfo();
  platform::SetFieldText(info.fileName, "MYBBS.SU1");
  platform::SetFieldText(info.description, "Weekly mail");
  // Something left in the work directories from before is cleared; in the reply work directory, once the
  // user says yes.
  WriteBytes(Work("OLD.TXT"), "old");
  WriteBytes(ReplyWork("OLD.NEW"), "old");
  Keys("y");

  OpenAndStayInMenu("MYBBS.SU1");

  ASSERT_TRUE(model::CurrentPacket());
  const model::OpenPacketState& state = model::PacketState();
  EXPECT_EQ(state.TypeCode(), formats::kBlueWave);
  EXPECT_EQ(state.archiverCode, 1);
  EXPECT_EQ(state.packetBaseName, "MYBBS");
  EXPECT_EQ(state.replyExtension, ".new");
  EXPECT_TRUE(state.repliesLoaded);
  EXPECT_EQ(packets::Session().formatName, "BW");
  EXPECT_EQ(packets::Session().replyPacketPath, Upload("MYBBS.new"));
  EXPECT_FALSE(fs::exists(Work("OLD.TXT")));
  EXPECT_FALSE(fs::exists(ReplyWork("OLD.NEW")));
  EXPECT_TRUE(platform::FileSize(Work("MYBBS.INF")) > 0);
  EXPECT_TRUE(platform::FileSize(Work("MYBBS.FTI")) > 0);
  // The host information file for building replies later: the information block and the area records.
  EXPECT_EQ(platform::FileSize(Data("MYBBS.inf")), int64_t(1230 + 80 * bw.areas.size()));

  uint32_t total = 0, personal = 0;
  for (const builders::BwArea& area : bw.areas)
    for (const builders::BwMessage& m : area.messages) {
      ++total;
      personal += builders::BwIsPersonal(bw, m);
    }
  EXPECT_EQ(uint16_t(info.totalMessages), total);
  EXPECT_EQ(uint16_t(info.personalMessages), personal);
  EXPECT_EQ(info.packetType, formats::kBlueWave);
  EXPECT_EQ(packets::PacketSizeOf(info), platform::FileSize(path));
  EXPECT_EQ(int64_t(uint32_t(info.packetTime)), platform::FileTime(path));

  // The information window, the menu and the board's two rows.
  EXPECT_EQ(Row(5).substr(6, 11), config::GetLanguageText(40));
  EXPECT_EQ(Row(5).substr(18, 9), "Blue Wave");
  EXPECT_EQ(Row(6).substr(18, 16), config::FormatFileDate(platform::FileTime(path)));
  EXPECT_EQ(Row(7).substr(18, std::to_string(platform::FileSize(path)).size()), std::to_string(platform::FileSize(path)));
  EXPECT_EQ(Row(8).substr(18, 2), std::to_string(total) + " ");
  EXPECT_EQ(Row(9).substr(18, 2), std::to_string(personal) + " ");
  EXPECT_EQ(Row(10).substr(18, 2), "0 ");
  EXPECT_EQ(Row(11).substr(18, 9), "Demo User");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Row(5 + i).substr(45, Plain(12 + i).size()), Plain(12 + i)) << i;
  EXPECT_EQ(Row(24).substr(1, 29), "BBS   : Lighthouse Point BBS ");
  EXPECT_EQ(Row(25).substr(1, 24), "Sysop : Marta Lindqvist ");
  EXPECT_EQ(ui::CellAttr(2, 24), config::GetColour(ColourEntry::BbsLabel));
  EXPECT_EQ(ui::CellAttr(10, 24), config::GetColour(ColourEntry::BbsName));
  EXPECT_EQ(ui::CellAttr(2, 25), config::GetColour(ColourEntry::SysopLabel));
  EXPECT_EQ(ui::CellAttr(10, 25), config::GetColour(ColourEntry::SysopName));
  EXPECT_EQ(ui::CellAttr(46, 5), config::GetColour(ColourEntry::MenuBar));  // the bar on the first entry

  // The restart file: name, archiver, replies decided, not reply building, the record given at opening.
  std::string restart = ReadBytes(packets::RestartFilePath());
  ASSERT_EQ(restart.size(), packets::kRestartRecordSize);
  EXPECT_EQ(restart.substr(0, 13), std::string("MYBBS.SU1\0\0\0\0", 13));
  EXPECT_EQ(restart[13], 1);
  EXPECT_EQ(restart[14], 1);
  EXPECT_EQ(restart[15], 0);
  EXPECT_EQ(restart.substr(16 + 17, 12), std::string("Weekly mail\0", 12));
}

TEST_F(PacketOpenTest, LhaPacketWithStoredPathsOpensWithTheDefaultCommand) {
  // Some boards pack their files under a directory; the default extract command leaves the paths out.
  const std::string scratch = home.file("scratch");
  fs::create_directories(scratch + "/MAIL");
  builders::WriteBlueWavePacket(testsupport::SampleBwPacket(), scratch + "/MAIL/");
  {
    testsupport::ScopedCwd cwd(scratch);
    std::vector<std::string> argv = {"lha", "aq", Download("MYBBS.SU1")};
    for (const auto& entry : fs::directory_iterator(scratch + "/MAIL"))
      argv.push_back("MAIL/" + entry.path().filename().string());
    ASSERT_EQ(platform::RunArgv(argv, true), 0);
  }
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().archiverCode, packets::kArchiverLha);
  EXPECT_TRUE(platform::FileSize(Work("MYBBS.INF")) > 0);
  EXPECT_FALSE(fs::exists(Work("MAIL")));
}

TEST_F(PacketOpenTest, TitleTemplateIsExpandedAtOpening) {
  model::SetTemplateExpander(&entry::ExpandTemplate);
  ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  platform::SetFieldText(packets::CurrentPacketInfo().fileName, "MYBBS.SU1");
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_EQ(packets::Session().titleText, "Corvalind/386 - Lighthouse Point BBS");
  model::SetTemplateExpander(nullptr);
}

TEST_F(PacketOpenTest, EscapeInTheMenuGoesToCloseAndEscapeInTheCloseWindowReturns) {
  ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  console().RecordScreens(true);
  Key(ui::kEsc);  // menu: to "Close packet" and the close window
  Key(ui::kEsc);  // close window: back to the menu
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_TRUE(model::CurrentPacket());
  EXPECT_TRUE(console().SawText(config::GetLanguageText(48) + std::string("MYBBS.SU1")));
  EXPECT_EQ(ui::CellAttr(46, 11), config::GetColour(ColourEntry::MenuBar));  // the bar stays on "Close packet"
  EXPECT_TRUE(ScreenHas(Plain(11 + 7)));
}

TEST_F(PacketOpenTest, PacketsThatCannotBeOpenedShowTheCorruptedPacketWindow) {
  builders::BwPacket bw = testsupport::SampleBwPacket();
  struct Case {
    const char* what;
    std::function<void(const std::string& archive)> make;
  };
  auto bluewaveWithout = [&](const std::string& archive, const std::string& dropped, size_t infLength) {
    std::string scratch = home.file("scratch") + "/";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::vector<std::string> files = builders::WriteBlueWavePacket(bw, scratch);
    std::vector<std::string> kept;
    for (const std::string& f : files) {
      if (!dropped.empty() && f.size() >= dropped.size() && f.substr(f.size() - dropped.size()) == dropped) continue;
      if (infLength && f.size() > 4 && f.substr(f.size() - 4) == ".INF") fs::resize_file(f, infLength);
      kept.push_back(f);
    }
    ASSERT_TRUE(builders::ZipFiles(archive, kept));
  };
  const Case cases[] = {
      {"files of no format", [&](const std::string& a) { ZipLooseFiles(a, {{"README.TXT", "hello"}}); }},
      {"Blue Wave without its .FTI", [&](const std::string& a) { bluewaveWithout(a, ".FTI", 0); }},
      {"Blue Wave with a short .INF", [&](const std::string& a) { bluewaveWithout(a, "", 1000); }},
  };
  for (const Case& c : cases) {
    fs::remove(Download("BROKEN.ZIP"));
    c.make(Download("BROKEN.ZIP"));
    console().RecordScreens(true);
    Key(' ');
    OpenAndStayInMenu("BROKEN.ZIP");
    EXPECT_TRUE(console().SawText("Corrupted mail packet")) << c.what;
    EXPECT_TRUE(console().SawText("One or more files were missing or broken")) << c.what;
    EXPECT_TRUE(console().SawText("from packet, don't know how to handle this")) << c.what;
    EXPECT_FALSE(model::CurrentPacket()) << c.what;
    EXPECT_FALSE(fs::exists(packets::RestartFilePath())) << c.what;
    // What was unpacked stays until the next opening clears it.
    EXPECT_FALSE(FilesIn(Dir(config::Cfg().workDir)).empty()) << c.what;
    EXPECT_EQ(console().PendingInput(), 0u) << c.what;
  }
}

TEST_F(PacketOpenTest, MissingPacketFileIsReported) {
  console().RecordScreens(true);
  Key(' ');
  OpenAndStayInMenu("GONE.ZIP");
  EXPECT_TRUE(console().SawText("Can't open message packet"));
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
}

TEST_F(PacketOpenTest, FailureWindowsOfTheOpenResults) {
  struct Case {
    int result;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {model::kOpenMissingFiles, "Corrupted mail packet", "One or more files were missing or broken"},
      {model::kOpenNoMemory, "Out of memory", "Not enough memory to open packet!"},
      {model::kOpenCannotCreate, "Error opening mail packet", "Could not create file!"},
      {model::kOpenWriteFailed, "Error opening mail packet", "Could not write to file! Out of disk space?"},
  };
  for (const Case& c : cases) {
    console().RecordScreens(true);
    Key(' ');
    packets::ShowOpenFailure(c.result);
    EXPECT_TRUE(console().SawText(c.title)) << c.result;
    EXPECT_TRUE(console().SawText(c.text)) << c.result;
    const std::string& seen = console().Screens().back();
    EXPECT_NE(seen.find(c.text), std::string::npos);
  }
  // Result 3 has no window of its own and waits for nothing.
  packets::ShowOpenFailure(model::kOpenNoAreaList);
  EXPECT_EQ(console().PendingInput(), 0u);
}

std::vector<std::string> LinksIn(const std::string& dir) {
  std::vector<std::string> links;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_symlink()) links.push_back(e.path().filename().string());
  return links;
}

TEST_F(PacketOpenTest, LinksInThePacketAreNotFollowed) {
  const std::string archive = ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  const std::string outside = home.file("outside.txt"), created = home.file("created.txt");
  WriteBytes(outside, "precious");
  // The flags file and the ANSI viewer's file are written in place: through a link they would go elsewhere.
  ZipLinks(archive, home.file("links"), {{"MYBBS.xti", outside}, {"TMP_ANSI.", created}, {"BLT-0.TXT", "/etc"}});
  ASSERT_NE(ZipListing(archive).find("TMP_ANSI."), std::string::npos);

  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_TRUE(LinksIn(Dir(config::Cfg().workDir)).empty());
  model::MailPacket& packet = *model::CurrentPacket();
  ASSERT_TRUE(packet.SelectArea("1"));
  packet.SetMessageFlags(1, model::kMsgRead);
  packet.FlushMessageFlags();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Work("MYBBS.xti"))));
  EXPECT_EQ(ReadBytes(outside), "precious");
  EXPECT_FALSE(fs::exists(created));
}

TEST_F(PacketOpenTest, ArchiverNeverRunsOutsideItsDirectory) {
  testsupport::ScopedCwd cwd(home.path());
  packets::ArchiverRun run;
  run.command = "touch MADE";
  run.dir = home.file("missing") + "/";
  EXPECT_EQ(packets::RunArchiver(run), 127);
  EXPECT_FALSE(fs::exists(home.file("MADE")));
  fs::create_directories(home.file("missing"));
  EXPECT_EQ(packets::RunArchiver(run), 0);
  EXPECT_TRUE(fs::exists(home.file("missing/MADE")));
  EXPECT_EQ(fs::current_path(), home.path());
}

class ReplyPacketOfferTest : public PacketOpenTest {
 protected:
  void SetUp() override {
    PacketOpenTest::SetUp();
    ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
    ZipLooseFiles(Upload("MYBBS.new"), {{"MYBBS.REQ", "FILES.ZIP"}, {"MYBBS.UPI", "upi"}});
    // 5 March 2024, 14:07 in the program's clock.
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7;
    platform::SetFileTime(Upload("MYBBS.new"), platform::FromBreakDown(t));
    console().RecordScreens(true);
  }
  uint8_t RestartRepliesLoaded() { return uint8_t(ReadBytes(packets::RestartFilePath()).at(14)); }
};

TEST_F(ReplyPacketOfferTest, QuestionNamesTheReplyPacketAndItsDate) {
  Key(ui::kEsc);
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_TRUE(console().SawText(config::GetLanguageText(56)));
  EXPECT_TRUE(console().SawText("Reply packet MYBBS.new dated 05 " + std::string(config::GetMonthName(2)) + " 24 14:07"));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(58)));
  for (int text : {59, 60, 61}) EXPECT_TRUE(console().SawText(Plain(text))) << text;
}

TEST_F(ReplyPacketOfferTest, QuestionDrawsItselfAgainAtANewTerminalSize) {
  // A new size under the question used to wipe it, leaving it answered blind.
  console().PushResize(100, 30);
  Key(ui::kEnter);
  OpenAndStayInMenu("MYBBS.SU1");
  auto characters = [](std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char b) { return (uint8_t(b) & 0xC0) != 0x80; }));
  };
  const std::string question = config::GetLanguageText(58);
  bool seen = false;
  for (const std::string& screen : console().Screens()) {
    const std::string_view first(screen.data(), screen.find('\n'));
    const size_t at = screen.find(question);
    if (characters(first) != 100 || at == std::string::npos) continue;
    const size_t lineStart = screen.rfind('\n', at) + 1;
    const size_t column = characters(std::string_view(screen).substr(lineStart, at - lineStart));
    EXPECT_NEAR(double(column), (100.0 - double(question.size())) / 2, 1.0) << screen;
    seen = true;
  }
  EXPECT_TRUE(seen) << "the question at 100 columns";
  EXPECT_TRUE(model::PacketState().repliesLoaded);
}

TEST_F(ReplyPacketOfferTest, DeletingTheReplyPacketAllowsReplies) {
  Keys(std::string(1, config::GetLanguageText(60)[1]));  // the hot letter after "~"
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_FALSE(fs::exists(Upload("MYBBS.new")));
  EXPECT_TRUE(model::PacketState().repliesLoaded);
  EXPECT_EQ(RestartRepliesLoaded(), 1);
  EXPECT_TRUE(packets::EnsureRepliesLoaded());
}

TEST_F(ReplyPacketOfferTest, TakingInUnpacksTheRepliesIntoTheReplyWorkDirectory) {
  Key(ui::kEnter);  // the bar starts on "take in"
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_TRUE(model::PacketState().repliesLoaded);
  EXPECT_EQ(RestartRepliesLoaded(), 1);
  EXPECT_EQ(ReadBytes(ReplyWork("MYBBS.REQ")), "FILES.ZIP");
  EXPECT_TRUE(fs::exists(Upload("MYBBS.new")));
}

TEST_F(ReplyPacketOfferTest, LinksInTheReplyPacketAreNotFollowed) {
  const std::string outside = home.file("outside.txt");
  WriteBytes(outside, "precious");
  // The reply store opens its work file for update and writes a header over one too short to be one.
  ZipLinks(Upload("MYBBS.new"), home.file("links"), {{"MYBBS.UPL", outside}});
  Key(ui::kEnter);  // take in
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_TRUE(model::PacketState().repliesLoaded);
  EXPECT_TRUE(LinksIn(Dir(config::Cfg().replyWorkDir)).empty());
  EXPECT_EQ(ReadBytes(ReplyWork("MYBBS.REQ")), "FILES.ZIP");
  EXPECT_EQ(ReadBytes(outside), "precious");
}

TEST_F(ReplyPacketOfferTest, LeavingItRefusesRepliesUntilTheQuestionIsAnsweredAgain) {
  Key(ui::kEsc);
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_FALSE(model::PacketState().repliesLoaded);
  EXPECT_EQ(RestartRepliesLoaded(), 0);
  EXPECT_EQ(Row(10).substr(18, Plain(47).size()), Plain(47));

  // About to write a reply: asked again, with two entries only; leaving it again refuses the reply.
  Key(ui::kEsc);
  EXPECT_FALSE(packets::EnsureRepliesLoaded());
  const std::string& asked = console().Screens().back();
  EXPECT_NE(asked.find(Plain(60)), std::string::npos);
  EXPECT_EQ(asked.find(Plain(61)), std::string::npos);
  EXPECT_TRUE(fs::exists(Upload("MYBBS.new")));

  Ext(ui::scan::Down);
  Key(ui::kEnter);
  EXPECT_TRUE(packets::EnsureRepliesLoaded());
  EXPECT_FALSE(fs::exists(Upload("MYBBS.new")));
  EXPECT_EQ(RestartRepliesLoaded(), 1);
}

TEST_F(PacketOpenTest, RestartHeadIsReadFromTheFirstSixteenBytes) {
  struct Case {
    std::string bytes;
    bool found;
    std::string name;
    uint8_t archiver, loaded, building;
  };
  std::string opened = std::string("MYBBS.SU1\0\0\0\0", 13) + std::string("\x01\x01\x00", 3) + std::string(128, 'i');
  const Case cases[] = {
      {opened, true, "MYBBS.SU1", 1, 1, 0},
      {std::string("LIGHTHSE\0\0\0\0\0", 13) + std::string("\x02\x00\x01", 3), true, "LIGHTHSE", 2, 0, 1},
      {std::string("ABCDEFGHIJKLM") + "\x03", true, "ABCDEFGHIJKLM", 3, 0, 0},
      {std::string("SHORT"), false, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    WriteBytes(packets::RestartFilePath(), c.bytes);
    std::optional<packets::RestartHead> head = packets::ReadRestartHead();
    ASSERT_EQ(head.has_value(), c.found) << c.name;
    if (!head) continue;
    EXPECT_EQ(head->name, c.name);
    EXPECT_EQ(head->archiverCode, c.archiver);
    EXPECT_EQ(head->repliesLoaded, c.loaded);
    EXPECT_EQ(head->replyBuildMode, c.building);
  }
  fs::remove(packets::RestartFilePath());
  EXPECT_FALSE(packets::ReadRestartHead());

  // Start-up takes the name as the base name of the board whose replies were being built, and goes on
  // with it: here the board's host information is gone.
  WriteBytes(packets::RestartFilePath(), std::string("LIGHTHSE\0\0\0\0\0", 13) + "\x02\x01\x01");
  console().RecordScreens(true);
  Keys(" ");
  config::ResumeInterruptedWork();
  EXPECT_TRUE(console().SawText("Sorry, could not open file LIGHTHSE.inf"));
  EXPECT_EQ(model::PacketState().packetBaseName, "LIGHTHSE");
  EXPECT_EQ(model::PacketState().archiverCode, 2);
  EXPECT_TRUE(model::PacketState().repliesLoaded);
}

TEST_F(PacketOpenTest, RestartFileIsHeldAndUpdatedInPlace) {
  model::OpenPacketState& state = model::PacketState();
  state.packetFileName = "A_VERY_LONG_PACKET.ZIP";
  state.archiverCode = 3;
  state.repliesLoaded = false;
  platform::SetFieldText(packets::CurrentPacketInfo().fileName, "A_VERY_LONG");
  packets::CurrentPacketInfo().totalMessages = 0x1234;
  ASSERT_TRUE(packets::WriteRestartFile());
  std::string bytes = ReadBytes(packets::RestartFilePath());
  ASSERT_EQ(bytes.size(), packets::kRestartRecordSize);
  // The classic part: the name cut to 12 characters, the codes, the classic record.
  EXPECT_EQ(bytes.substr(0, 13), std::string("A_VERY_LONG_\0", 13));
  EXPECT_EQ(bytes.substr(13, 3), std::string("\x03\x00\x00", 3));
  EXPECT_EQ(bytes.substr(16, 12), std::string("A_VERY_LONG\0", 12));
  EXPECT_EQ(bytes.substr(16 + 89, 2), "\x34\x12");
  // Behind it the whole name.
  EXPECT_EQ(bytes.substr(152, 23), std::string("A_VERY_LONG_PACKET.ZIP\0", 23));

  state.repliesLoaded = true;
  packets::UpdateRestartRepliesLoaded();
  bytes = ReadBytes(packets::RestartFilePath());
  EXPECT_EQ(bytes.size(), packets::kRestartRecordSize);
  EXPECT_EQ(bytes[14], 1);

  // Closing takes the bytes and removes the file; a failed packing puts them back, under the name the
  // packet file has by then.
  std::vector<uint8_t> taken = packets::TakeRestartFile();
  EXPECT_EQ(taken.size(), packets::kRestartRecordSize);
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
  ASSERT_TRUE(packets::RestoreRestartFile(taken, "A_VERY_LONG_PACKET.ZIP"));
  EXPECT_EQ(ReadBytes(packets::RestartFilePath()), bytes);
  ASSERT_TRUE(packets::RestoreRestartFile(taken, "A_VERY_LONG_PACKET.001"));
  std::optional<packets::RestartContents> restored = packets::ReadRestartFile();
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->name, "A_VERY_LONG_PACKET.001");
  EXPECT_EQ(restored->archiverCode, 3);
  EXPECT_EQ(restored->repliesLoaded, 1);
  EXPECT_EQ(uint16_t(restored->packetInfo.totalMessages), 0x1234);

  // Reply building writes the name and the codes, no packet record.
  ASSERT_TRUE(packets::WriteRestartHead("LIGHTHSE"));
  bytes = ReadBytes(packets::RestartFilePath());
  EXPECT_EQ(bytes.substr(0, 16), std::string("LIGHTHSE\0\0\0\0\0\x03\x01\x00", 16));
  EXPECT_EQ(bytes.substr(16, 128), std::string(128, '\0'));
  std::optional<packets::RestartHead> head = packets::ReadRestartHead();
  ASSERT_TRUE(head);
  EXPECT_EQ(head->name, "LIGHTHSE");
  EXPECT_EQ(head->replyBuildMode, 0);
}

}  // namespace
