// The restart check before the packet list: a packet left open by a run that stopped is offered again and
// taken up from the work directory; files another program holds are not touched; replies that were never
// packed are not deleted without the user's yes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/language.h"
#include "model/replies.h"
#include "packets/closing.h"
#include "packets/inuse.h"
#include "packets/packetlist.h"
#include "packets/restartfile.h"
#include "platform/filelock.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

constexpr const char* kReplyText = "Written before the stop.\r\n";

class RestartTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = 0;
    ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  }

  // Opens the packet and stores one reply to the welcome message in the reply store.
  void OpenAndWriteAReply() {
    OpenAndStayInMenu("MYBBS.SU1");
    ASSERT_TRUE(model::CurrentPacket());
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Demo User";
    h.to = "Marta Lindqvist";
    h.subject = "Welcome";
    h.areaTag = "MAIN";
    h.fileName = model::ReplyTextFileName(1);
    WriteBytes(ReplyWork(h.fileName), kReplyText);
    model::CurrentPacket()->AddReply();
    ASSERT_EQ(model::CurrentPacket()->replies.count, 1u);
  }
  // The program stops as a killed one does: nothing saved or closed, the restart file left behind.
  void Stop() {
    model::CurrentPacket().reset();
    packets::CloseRestartFile();
    Reset();
  }
  // The packet manager's state as at the start of a run.
  void Reset() {
    ResetPacketState();
    packets::Session().browsedDir = Dir(config::Cfg().packetDir);
  }
  // Empties both work directories behind the program's back, for a fresh start.
  void ClearBehindTheProgram() {
    for (const std::string& dir : {Dir(config::Cfg().workDir), Dir(config::Cfg().replyWorkDir)})
      for (const std::string& name : FilesIn(dir)) fs::remove(dir + name);
  }
  // The packet list (or the named packet), run until it waits for a key the test did not give.
  static void EnterTheList(const std::string& named = "") {
    try {
      packets::ShowPacketList(named);
    } catch (const platform::KeysExhausted&) {
    }
  }
  static bool RepliesReached(const std::string& replyPacket) {
    return ZipListing(replyPacket).find("00001.MSG") != std::string::npos;
  }
};

TEST_F(RestartTest, APacketLeftOpenIsTakenUpFromTheWorkDirectoryWithItsReplies) {
  ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
  Stop();
  WriteBytes(Work("LEFT.TXT"), "left here");  // gone if the packet were unpacked again

  console().RecordScreens(true);
  Keys("y");
  EnterTheList();
  EXPECT_TRUE(console().SawText(config::GetLanguageText(35)));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(36)));
  EXPECT_FALSE(console().SawText(config::GetLanguageText(9)));
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().packetFileName, "MYBBS.SU1");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYBBS");
  EXPECT_TRUE(model::PacketState().repliesLoaded);
  EXPECT_EQ(model::CurrentPacket()->replies.count, 1u);
  EXPECT_EQ(ReadBytes(Work("LEFT.TXT")), "left here");
  // While it is open, both files tell other copies that they are in use.
  EXPECT_TRUE(platform::FileLockedElsewhere(packets::RestartFilePath()));
  EXPECT_TRUE(platform::FileLockedElsewhere(ReplyWork("MYBBS.UPL")));

  packets::ClosePacket();
  EXPECT_TRUE(RepliesReached(Upload("MYBBS.new")));
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().replyWorkDir)).empty());
  EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
}

TEST_F(RestartTest, TheAnswerLettersComeFromText37) {
  const struct {
    const char* letters;
    const char* keys;
    bool reopened;
  } cases[] = {
      // The yes cases first: the screens of every case are kept.
      {"JN", "j", true},
      {"YN", "\r", true},
      {"JN", "n\x1b", false},    // Esc leaves the list that follows
      {"JN", "yxn\x1b", false},  // other letters are no answer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.letters) + " " + c.keys);
    ClearBehindTheProgram();
    ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
    Stop();
    config::SetLanguageText(37, c.letters);
    console().RecordScreens(true);
    Keys(c.keys);
    EnterTheList();
    EXPECT_EQ(bool(model::CurrentPacket()), c.reopened);
    EXPECT_EQ(console().SawText(config::GetLanguageText(9)), !c.reopened);
    EXPECT_EQ(console().PendingInput(), 0u);
    if (!c.reopened) {
      // Declined: the file stays, and nothing is decided about the replies yet.
      EXPECT_TRUE(fs::exists(packets::RestartFilePath()));
      EXPECT_FALSE(model::PacketState().repliesLoaded);
    }
    Stop();
  }
  testsupport::LoadShippedTexts();
}

TEST_F(RestartTest, TheReopenQuestionStaysOnANewTerminalSize) {
  ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
  Stop();
  console().RecordScreens(true);
  console().PushResize(132, 50);
  console().PushIdleSeconds(1);
  Keys("\r");
  EnterTheList();
  EXPECT_TRUE(model::CurrentPacket());
  // The dumps are UTF-8: count the characters of the first row.
  auto width = [](const std::string& screen) {
    int n = 0;
    for (size_t i = 0; i < screen.size() && screen[i] != '\n'; ++i) n += (uint8_t(screen[i]) & 0xC0) != 0x80;
    return n;
  };
  bool askedAtTheNewSize = false;
  for (const std::string& screen : console().Screens())
    askedAtTheNewSize |= width(screen) == 132 && screen.find(config::GetLanguageText(35)) != std::string::npos;
  EXPECT_TRUE(askedAtTheNewSize);
  Stop();
}

TEST_F(RestartTest, FilesHeldByAnotherProgramAreLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
  Stop();
  const std::string restart = ReadBytes(packets::RestartFilePath());
  const struct {
    std::string held;
    int message;
  } cases[] = {{packets::RestartFilePath(), 33}, {ReplyWork("MYBBS.UPL"), 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    platform::FileLock other;
    ASSERT_TRUE(other.LockFile(c.held));
    console().RecordScreens(true);
    Keys(" ");
    EnterTheList();
    EXPECT_TRUE(console().SawText(config::GetLanguageText(c.message)));
    EXPECT_TRUE(console().SawText(config::GetLanguageText(32)));
    EXPECT_FALSE(console().SawText(config::GetLanguageText(35)));
    EXPECT_FALSE(console().SawText(config::GetLanguageText(9)));
    EXPECT_FALSE(model::CurrentPacket());
    EXPECT_EQ(console().PendingInput(), 0u);
  }
  // Held by nobody now: offered again, as it was.
  EXPECT_EQ(ReadBytes(packets::RestartFilePath()), restart);
  EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));
}

TEST_F(RestartTest, RepliesThatWereNeverPackedAreDeletedOnlyWithTheUsersYes) {
  ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
  Stop();
  builders::BwPacket other = testsupport::SampleBwPacket();
  other.baseName = "OTHER";
  ZipPacket(other, "OTHER.SU1");

  // Declined twice: the reopen question, then the question about the replies; nothing is opened.
  console().RecordScreens(true);
  Keys("nn");
  EnterTheList("OTHER.SU1");
  EXPECT_TRUE(console().SawText("never packed"));
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_EQ(ReadBytes(ReplyWork("00001.MSG")), kReplyText);
  EXPECT_TRUE(fs::exists(ReplyWork("MYBBS.UPL")));
  EXPECT_TRUE(fs::exists(Work("MYBBS.INF")));
  EXPECT_TRUE(fs::exists(packets::RestartFilePath()));

  // Enter is no yes either.
  Keys("n\r");
  EnterTheList("OTHER.SU1");
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));

  // With the yes the other packet opens, and the replies are gone.
  Keys("ny");
  EnterTheList("OTHER.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  EXPECT_EQ(model::PacketState().packetBaseName, "OTHER");
  EXPECT_FALSE(fs::exists(ReplyWork("00001.MSG")));
  EXPECT_FALSE(fs::exists(Work("MYBBS.INF")));
}

TEST_F(RestartTest, AnEmptyReplyStoreIsNoReasonToAsk) {
  OpenAndStayInMenu("MYBBS.SU1");
  ASSERT_TRUE(model::CurrentPacket());
  Stop();
  ASSERT_TRUE(fs::exists(ReplyWork("MYBBS.UPL")));
  console().RecordScreens(true);
  Keys("n");
  EnterTheList("MYBBS.SU1");
  EXPECT_FALSE(console().SawText("never packed"));
  EXPECT_TRUE(model::CurrentPacket());
}

TEST_F(RestartTest, AfterAFailedPackingThePacketIsOfferedAgainWhereverClosingWasToPutIt) {
  const struct {
    const char* what;
    bool renameIt, moveIt, deleteIt;
    const char* nameAfter;
  } cases[] = {
      {"numbered", true, false, false, "MYBBS.001"},
      {"moved", false, true, false, "MYBBS.SU1"},
      {"deleted", false, false, true, "MYBBS.SU1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearBehindTheProgram();
    for (const std::string& name : FilesIn(Dir(config::Cfg().packetDir))) fs::remove(Download(name));
    ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
    ASSERT_NO_FATAL_FAILURE(OpenAndWriteAReply());
    const std::string packZip = platform::FieldText(config::Cfg().zipPackCommand);
    platform::SetFieldText(config::Cfg().zipPackCommand, "false");
    packets::CloseOptions& options = packets::Session().closeOptions;
    options.renameIt = c.renameIt;
    options.newName = "MYBBS.001";
    options.moveIt = c.moveIt;
    options.deleteIt = c.deleteIt;
    console().RecordScreens(true);
    Key(' ');
    packets::ClosePacket();
    ASSERT_TRUE(console().SawText("Packet not found!"));
    EXPECT_TRUE(fs::exists(Download(c.nameAfter)));
    EXPECT_TRUE(fs::exists(ReplyWork("00001.MSG")));
    Reset();

    platform::SetFieldText(config::Cfg().zipPackCommand, packZip);
    Keys("y");
    EnterTheList();
    ASSERT_TRUE(model::CurrentPacket());
    EXPECT_EQ(model::PacketState().packetFileName, c.nameAfter);
    EXPECT_EQ(model::CurrentPacket()->replies.count, 1u);
    packets::ClosePacket();
    EXPECT_TRUE(RepliesReached(Upload("MYBBS.new")));
    fs::remove(Upload("MYBBS.new"));
    Reset();
  }
}

TEST_F(RestartTest, OneCopyOfTheProgramHoldsTheWorkDirectory) {
  {
    packets::InstallationClaim first;
    ASSERT_TRUE(first.Claim());
    packets::InstallationClaim second;
    EXPECT_FALSE(second.Claim());
  }
  packets::InstallationClaim later;
  EXPECT_TRUE(later.Claim());
}

}  // namespace
