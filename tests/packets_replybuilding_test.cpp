// Building replies without the mail: for a board of every format whose packet was opened once, a new
// message written in the reply-building menu goes into the same reply packet closing the packet would
// have built; a run that stops goes on with the same board; replies of another packet are never packed
// into it or deleted; and the host type of the information file picks the format.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "config/mainactions.h"
#include "formats/formattable.h"
#include "model/replies.h"
#include "packets/packetlist.h"
#include "packets/packetmenu.h"
#include "packets/replybuilding.h"
#include "packets/restartcheck.h"
#include "platform/filelock.h"
#include "tests/support/hippo_fixture.h"
#include "tests/support/omen_fixture.h"
#include "tests/support/packet_home.h"
#include "tests/support/qwk_fixture.h"
#include "tests/support/soup_fixture.h"
#include "tools/builders/hippo_builder.h"
#include "tools/builders/omen_builder.h"
#include "tools/builders/qwk_builder.h"
#include "tools/builders/soup_builder.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

constexpr const char* kBody = "Written without the mail.\n";

// One board of a format: its packet in the download directory, the addressee of a new message and the
// name its reply packet gets.
struct Board {
  const char* format;
  const char* packetName;
  std::function<bool(const std::string& scratch, const std::string& archive)> zip;
  const char* to;
  const char* replyPacket;
  const char* listed;  // the base name the host list shows
};

// The archive of a sample packet made by its builder.
template <class Packet>
std::function<bool(const std::string&, const std::string&)> Zipper(
    Packet packet, bool (*zip)(const Packet&, const std::string&, const std::string&)) {
  return [packet, zip](const std::string& scratch, const std::string& archive) {
    return zip(packet, scratch, archive);
  };
}

std::vector<Board> Boards() {
  return {
      {"Blue Wave", "MYBBS.SU1", Zipper(testsupport::SampleBwPacket(), &builders::ZipBlueWavePacket), "All",
       "MYBBS.new", "MYBBS"},
      {"QWK", "MYQWK.QWK", Zipper(testsupport::SampleQwkPacket(), &builders::ZipQwkPacket), "All", "MYQWK.rep",
       "MYQWK"},
      {"SOUP", "NEWS.ZIP", Zipper(testsupport::SampleSoupPacket(), &builders::ZipSoupPacket), "comp.mail.offline",
       "NEWS.rep", "NEWS"},
      {"OMEN", "OMENAB.ZIP", Zipper(testsupport::SampleOmenPacket(), &builders::ZipOmenPacket), "All",
       "returnab.zip", "AB"},
      {"Hippo", "SUNRISE.ZIP", Zipper(testsupport::SampleHippoPacket(), &builders::ZipHippoPacket), "All",
       "SUNRISE.hra", "SUNRISE"},
  };
}

// What the test's "new message" writes: one message in the first area, as message entry stores it.
std::string gTo;
void WriteOneMessage() {
  model::MailPacket* packet = model::CurrentPacket().get();
  ASSERT_NE(packet, nullptr);
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h = model::ReplyHeader{};
  h.from = "Demo User";
  h.to = gTo;
  h.subject = "Without the mail";
  h.areaTag = packet->GetAreaTag(1);
  h.fileName = model::ReplyTextFileName(model::FirstFreeReplyNumber());
  WriteBytes(model::ReplyTextPath(h.fileName), kBody);
  packet->AddReply();
}

class ReplyBuildingTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    platform::SetFieldText(config::Cfg().internetAddress, "demo@example.com");
    packets::SetNewMessageWriter(&WriteOneMessage);
  }

  void Zip(const Board& board) {
    fs::remove_all(home.file("scratch"));
    fs::create_directories(home.file("scratch"));
    ASSERT_TRUE(board.zip(home.file("scratch") + "/", Download(board.packetName)));
  }
  // The board's packet made, opened and closed once, so that its host information is there.
  void OpenedAndClosedOnce(const Board& board) {
    ASSERT_NO_FATAL_FAILURE(Zip(board));
    Key(27);
    Keys("\r");
    packets::OpenPacket(board.packetName);
    ResetPacketState();
  }
  // The files of a zip archive by name, with their contents.
  std::map<std::string, std::string> Unzipped(const std::string& archive) {
    const std::string dir = home.file("unzipped");
    fs::remove_all(dir);
    fs::create_directories(dir);
    testsupport::CommandOutput("unzip -qq -o " + ShellQuoted(archive) + " -d " + ShellQuoted(dir));
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
      files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
  }
  // The packet opened, one new message written from the packet menu, and the packet closed.
  void TheNormalWay(const Board& board) {
    gTo = board.to;
    Keys("w");
    Key(27);
    Keys("\r");
    packets::Session().browsedDir = Dir(config::Cfg().packetDir);
    packets::OpenPacket(board.packetName);
  }
  // Main menu entry 2: the board chosen, one new message, finish.
  void BuildingReplies(const std::string& keysAfterMessage = "\x1b") {
    Keys("\r");
    Keys("w");
    Keys(keysAfterMessage);
    packets::BuildReplies(false);
  }
  // Stops as a killed program does: nothing saved or closed, the restart file left behind.
  void Stop() {
    model::CurrentPacket().reset();
    packets::CloseRestartFile();
    ResetPacketState();
  }
};

TEST_F(ReplyBuildingTest, EveryFormatBuildsTheReplyPacketClosingWouldHaveBuilt) {
  for (const Board& board : Boards()) {
    SCOPED_TRACE(board.format);
    ASSERT_NO_FATAL_FAILURE(Zip(board));
    ASSERT_NO_FATAL_FAILURE(TheNormalWay(board));
    const std::string replyPacket = Upload(board.replyPacket);
    ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::CommandOutput("ls " + Upload(""));
    const std::map<std::string, std::string> normal = Unzipped(replyPacket);
    fs::remove(replyPacket);
    fs::remove(Download(board.packetName));  // the mail is gone; its host information stays
    ResetPacketState();

    console().RecordScreens(true);
    ASSERT_NO_FATAL_FAILURE(BuildingReplies());
    EXPECT_TRUE(console().SawText(config::GetLanguageText(204)));
    EXPECT_TRUE(console().SawText(board.listed));
    EXPECT_FALSE(model::PacketState().replyBuildMode);
    EXPECT_FALSE(model::CurrentPacket());
    ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::CommandOutput("ls " + Upload(""));
    const std::map<std::string, std::string> built = Unzipped(replyPacket);
    ASSERT_EQ(built.size(), normal.size());
    bool bodyFound = false;
    for (const auto& [name, bytes] : normal) {
      ASSERT_TRUE(built.count(name)) << name;
      EXPECT_EQ(built.at(name).size(), bytes.size()) << name;
      bodyFound = bodyFound || built.at(name).find("Written without the mail.") != std::string::npos;
    }
    EXPECT_TRUE(bodyFound);
    EXPECT_TRUE(fs::is_empty(home.file("reply")));
    EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
    for (const std::string& name : FilesIn(home.file("data")))
      if (name.ends_with(".inf") || name.ends_with(".INF")) fs::remove(home.file("data/" + name));
    fs::remove(replyPacket);
    ResetPacketState();
  }
}

TEST_F(ReplyBuildingTest, AReplyPacketBuiltBeforeIsOfferedAndTakenIn) {
  const Board board = Boards()[1];
  gTo = board.to;
  ASSERT_NO_FATAL_FAILURE(OpenedAndClosedOnce(board));
  ASSERT_NO_FATAL_FAILURE(BuildingReplies());
  ASSERT_TRUE(fs::exists(Upload("MYQWK.rep")));
  ResetPacketState();

  // The second build asks about the first one's reply packet; taken in, both messages go out.
  console().RecordScreens(true);
  Keys("\r");
  Keys("t");
  Keys("w");
  Key(27);
  packets::BuildReplies(false);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(56)));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(45) + std::string("  2 ")));
  const std::map<std::string, std::string> files = Unzipped(Upload("MYQWK.rep"));
  ASSERT_TRUE(files.count("MYQWK.MSG"));
  // A header block and a text block for each message after the packet's first block.
  EXPECT_EQ(files.at("MYQWK.MSG").size(), 128u * 5);
}

TEST_F(ReplyBuildingTest, AFailedPackingKeepsTheRepliesAndTheRestartFileAndAHeldRestartFileIsLeftAlone) {
  const Board board = Boards()[1];
  gTo = board.to;
  ASSERT_NO_FATAL_FAILURE(OpenedAndClosedOnce(board));

  platform::SetFieldText(config::Cfg().zipPackCommand, "false");
  console().RecordScreens(true);
  ASSERT_NO_FATAL_FAILURE(BuildingReplies("\x1b "));
  EXPECT_TRUE(console().SawText("Packet not found!"));
  EXPECT_FALSE(fs::exists(Upload("MYQWK.rep")));
  const std::vector<std::string> replyWork = FilesIn(home.file("reply"));
  EXPECT_FALSE(replyWork.empty());
  std::optional<packets::RestartContents> restart = packets::ReadRestartFile();
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->name, "MYQWK");
  EXPECT_EQ(restart->replyBuildMode, 1);

  // Another copy holding the restart file: nothing is opened or changed.
  const std::string bytes = ReadBytes(packets::RestartFilePath());
  {
    platform::FileLock other;
    ASSERT_TRUE(other.LockFile(packets::RestartFilePath()));
    ResetPacketState();
    Keys("\r ");
    packets::BuildReplies(false);
    EXPECT_TRUE(console().SawText(config::GetLanguageText(33)));
    EXPECT_FALSE(model::CurrentPacket());
  }
  EXPECT_EQ(ReadBytes(packets::RestartFilePath()), bytes);
  EXPECT_EQ(FilesIn(home.file("reply")), replyWork);

  // Chosen again once the archiver works, the same board's build goes on with its reply.
  platform::SetFieldText(config::Cfg().zipPackCommand, "zip -u -j -9");
  ResetPacketState();
  Keys("\r");
  Key(27);
  packets::BuildReplies(false);
  const std::map<std::string, std::string> files = Unzipped(Upload("MYQWK.rep"));
  ASSERT_TRUE(files.count("MYQWK.MSG"));
  EXPECT_NE(files.at("MYQWK.MSG").find("Written without the mail."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
}

// A QWK board's area changes go to its door as messages: without the mail, the door's name and its
// permission come from the host information.
TEST_F(ReplyBuildingTest, AQwkBoardsAreaChangeGoesToItsDoorWithoutTheMail) {
  builders::QwkPacket p = testsupport::SampleQwkPacket();
  p.doorId = {{"CONTROLNAME", "QMAIL"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}};
  ASSERT_TRUE(builders::ZipQwkPacket(p, home.file("scratch") + "/", Download("MYQWK.QWK")));
  Key(27);
  Keys("\r");
  packets::OpenPacket("MYQWK.QWK");
  fs::remove(Download("MYQWK.QWK"));
  ResetPacketState();

  gTo = "All";
  Keys("\r");     // the board
  Keys("o+\r");   // offline configuration: the first conference added
  Keys("w");      // and a new message
  Key(27);        // finish
  packets::BuildReplies(false);
  const std::map<std::string, std::string> files = Unzipped(Upload("MYQWK.rep"));
  ASSERT_TRUE(files.count("MYQWK.MSG"));
  const std::string& messages = files.at("MYQWK.MSG");
  EXPECT_NE(messages.find("QMAIL"), std::string::npos);
  EXPECT_NE(messages.find("ADD"), std::string::npos);
  EXPECT_NE(messages.find("Written without the mail."), std::string::npos);
}

TEST_F(ReplyBuildingTest, AStoppedBuildGoesOnAtTheNextStartWithItsMessages) {
  const Board board = Boards()[1];
  gTo = board.to;
  ASSERT_NO_FATAL_FAILURE(OpenedAndClosedOnce(board));

  Keys("\r");
  Keys("w");
  try {
    packets::BuildReplies(false);
  } catch (const platform::KeysExhausted&) {
  }
  Stop();
  std::optional<packets::RestartContents> restart = packets::ReadRestartFile();
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->name, "MYQWK");
  EXPECT_EQ(restart->replyBuildMode, 1);
  EXPECT_EQ(restart->repliesLoaded, 1);
  EXPECT_EQ(restart->archiverCode, 1);
  EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));

  // The start-up resume: straight into the reply-building menu, which counts the message written.
  console().RecordScreens(true);
  Key(27);
  config::ResumeInterruptedWork();
  EXPECT_TRUE(console().SawText(config::GetLanguageText(45) + std::string("  1 ")));
  const std::string listing = ZipListing(Upload("MYQWK.rep"));
  EXPECT_NE(listing.find("MYQWK.MSG"), std::string::npos) << listing;
  EXPECT_NE(ReadBytes(Upload("MYQWK.rep")).size(), 0u);
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
}

TEST_F(ReplyBuildingTest, TheRestartCheckOffersToGoOnWithAClassicReplyBuildingFile) {
  const Board board = Boards()[0];
  ASSERT_NO_FATAL_FAILURE(OpenedAndClosedOnce(board));
  // Sixteen bytes, as reply building wrote them: the board's base name, ZIP, replies taken in, building.
  std::string classic(16, '\0');
  classic.replace(0, 5, "MYBBS");
  classic[13] = 1;
  classic[14] = 1;
  classic[15] = 1;
  WriteBytes(packets::RestartFilePath(), classic);

  // The answer letters are language text 37's.
  config::SetLanguageText(37, "JN");
  console().RecordScreens(true);
  Keys("yj");
  Key(27);
  EXPECT_FALSE(packets::CheckRestart());
  EXPECT_TRUE(console().SawText("Replies for MYBBS were being built when the program stopped."));
  EXPECT_TRUE(console().SawText("Go on building them? (J/N)"));
  EXPECT_FALSE(console().SawText(config::GetLanguageText(35)));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(204)));
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));  // finished with nothing to send
}

TEST_F(ReplyBuildingTest, RepliesOfAPacketLeftOpenAreNeitherPackedNorDeleted) {
  const Board board = Boards()[0];
  ASSERT_NO_FATAL_FAILURE(OpenedAndClosedOnce(board));
  // Another packet was left open with a reply written.
  packets::Session().browsedDir = Dir(config::Cfg().packetDir);
  gTo = board.to;
  Keys("w");
  try {
    packets::OpenPacket(board.packetName);
  } catch (const platform::KeysExhausted&) {
  }
  Stop();
  const std::string restart = ReadBytes(packets::RestartFilePath());
  ASSERT_TRUE(fs::exists(ReplyWork("00001.MSG")));

  console().RecordScreens(true);
  Keys("\r ");
  packets::BuildReplies(false);
  EXPECT_TRUE(console().SawText("The reply work directory holds replies that were never packed."));
  EXPECT_FALSE(console().SawText(config::GetLanguageText(204)));
  EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));
  EXPECT_EQ(ReadBytes(packets::RestartFilePath()), restart);
  EXPECT_FALSE(fs::exists(Upload("MYBBS.new")));
  EXPECT_FALSE(model::PacketState().replyBuildMode);
}

TEST_F(ReplyBuildingTest, AMissingOrUnopenableHostInformationGetsItsWindow) {
  console().RecordScreens(true);
  model::PacketState().packetBaseName = "GONE";
  Keys(" ");
  packets::BuildReplies(true);
  EXPECT_TRUE(console().SawText("Sorry, could not open file GONE.inf"));
  EXPECT_FALSE(model::CurrentPacket());

  // A host information the format cannot open for update: the program's user may read it only.
  std::string block(1230 + 80, '\0');
  WriteBytes(Data("RDONLY.inf"), block);
  for (const std::string& dir : {home.dir(), home.file("data")}) ::chmod(dir.c_str(), 0755);
  ::chmod(Data("RDONLY.inf").c_str(), 0444);
  {
    // Root opens anything for update: the test runs as nobody for the moment it needs.
    struct AsNobody {
      bool root = ::geteuid() == 0;
      AsNobody() {
        if (root) {
          EXPECT_EQ(::seteuid(65534), 0);
        }
      }
      ~AsNobody() {
        if (root) {
          EXPECT_EQ(::seteuid(0), 0);
        }
      }
    } nobody;
    model::PacketState().packetBaseName = "RDONLY";
    Keys(" ");
    packets::BuildReplies(true);
  }
  EXPECT_TRUE(console().SawText("Could not do .. something .. out of memory?"));
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_FALSE(model::PacketState().replyBuildMode);
}

TEST(ReplyBuildingHostTypes, TheFirstByteOfTheHostInformationPicksTheFormat) {
  struct Case {
    uint8_t hostType, archiver;
    uint8_t typeCode;
    const char* extension;
  };
  const Case cases[] = {
      {0, 1, formats::kQwk, ".rep"},   {252, 1, formats::kSoup, ".rep"}, {253, 1, formats::kOmen, ".zip"},
      {253, 2, formats::kOmen, ".arj"}, {254, 1, formats::kHippo, ".hra"}, {2, 1, formats::kBlueWave, ".new"},
      {255, 4, formats::kBlueWave, ".new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.hostType));
    const packets::HostFormat host = packets::HostFormatOf(c.hostType, c.archiver);
    ASSERT_NE(host.format, nullptr);
    EXPECT_EQ(host.format->typeCode, c.typeCode);
    EXPECT_EQ(host.replyExtension, c.extension);
  }
}

}  // namespace
