// Writing messages straight into JAM bases: the records byte for byte, the MSGID address, the counters,
// the lock held by another process, and the message numbers after removed messages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstring>

#include "tests/support/jam_fixture.h"

namespace {

using formats::jam::JamCrc;
using testsupport::ReadBytes;

std::string U16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string Sub(uint16_t id, const std::string& data) { return U16(id) + U16(0) + U32(uint32_t(data.size())) + data; }

constexpr uint32_t kNow = 1700000000;  // the tests' clock: 6553f100

// The 76-byte header as a new message has it.
std::string NewHeader(uint32_t subfieldLength, const std::string& msgId, const std::string& reply, uint32_t replyTo,
                      uint32_t number, uint32_t attribute, uint32_t textOffset, uint32_t textLength) {
  return std::string("JAM\0", 4) + U16(1) + U16(0) + U32(subfieldLength) + U32(0) + U32(JamCrc(msgId)) +
         U32(reply.empty() ? 0xFFFFFFFF : JamCrc(reply)) + U32(replyTo) + U32(0) + U32(0) + U32(kNow) + U32(0) +
         U32(0) + U32(number) + U32(attribute) + U32(0) + U32(textOffset) + U32(textLength) + U32(0xFFFFFFFF) +
         U32(0);
}

class JamWriteTest : public testsupport::JamTest {
 protected:
  int OpenSet(const builders::JamBaseFiles& echo, std::vector<std::string> addresses = {"2:221/1.5"}) {
    Base("ECHO", echo);
    Base("NETMAIL", builders::JamBaseFiles{});
    builders::JamConfigFile config;
    config.addresses = std::move(addresses);
    config.areas = {Area("ECHO", 'E', 1), Area("NETMAIL", 'N')};
    return Open(config);
  }
  std::string File(const char* name) { return ReadBytes(bases + name); }
};

TEST_F(JamWriteTest, EchomailReplyByteForByte) {
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase()), model::kOpenOk);
  const std::string jhr = File("ECHO.jhr"), jdx = File("ECHO.jdx"), jdt = File("ECHO.jdt");
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(2));  // its MSGID becomes the REPLY
  model::ReplyHeader& h = Reply("1", "Olli Rantanen", "Re: Welcome", "Thanks!\r\nBye.\r\n");
  h.replyTo = 2;
  packet->AddReply();
  EXPECT_EQ(packet->replies.count, 1u);

  const std::string text = "Thanks!\rBye.\r--- Corvalind/386 v1.00b\r * Origin: Corvalind Point (2:221/1.5)\r";
  const std::string msgId = "2:221/1.5 6553f100", reply = "2:221/9 65ee0b00";
  const std::string subfields = Sub(2, "Demo User") + Sub(3, "Olli Rantanen") + Sub(6, "Re: Welcome") +
                                Sub(4, msgId) + Sub(5, reply);
  const std::string header =
      NewHeader(uint32_t(subfields.size()), msgId, reply, 2, 4, 0x00000001, uint32_t(jdt.size()),
                uint32_t(text.size()));
  const std::string after = File("ECHO.jhr");
  ASSERT_EQ(after.size(), jhr.size() + 76 + subfields.size());
  EXPECT_EQ(after.substr(jhr.size()), header + subfields);
  EXPECT_EQ(File("ECHO.jdx"), jdx + U32(JamCrc("olli rantanen")) + U32(uint32_t(jhr.size())));
  EXPECT_EQ(File("ECHO.jdt"), jdt + text);
  // The base header: modification counter and active count one up, nothing else changed.
  std::string base = jhr.substr(0, 1024);
  base.replace(8, 4, U32(1));
  base.replace(12, 4, U32(4));
  EXPECT_EQ(after.substr(0, 1024), base);
  // The reader sees it at once.
  EXPECT_EQ(packet->GetMessageCount("1"), 4u);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(4));
  EXPECT_EQ(platform::FieldText(model::CurrentHeader().from), "Demo User");
}

TEST_F(JamWriteTest, NetmailTakesTheOriginAddressOfTheDestination) {
  const struct {
    uint16_t zone, net, node;
    const char* origin;
    const char* destination;
  } cases[] = {{2, 300, 99, "2:300/5.0", "2:300/99.0"}, {3, 1, 1, "2:200/1.0", "3:1/1.0"},
               {2, 999, 1, "2:200/1.0", "2:999/1.0"}};
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase(), {"2:200/1", "2:300/5", "1:1/1"}), model::kOpenOk);
  std::string expected;
  uint32_t serial = kNow;
  for (const auto& c : cases) {
    model::ReplyHeader& h = Reply("2", "Sysop", "Hello", "Hi.\r\n");
    h.replyStatus = model::kReplyNetmail | model::kReplyPrivate;
    h.destZone = c.zone, h.destNet = c.net, h.destNode = c.node;
    packet->AddReply();
    char id[40];
    std::snprintf(id, sizeof id, "%s %08x", c.origin, serial++);
    const std::string subfields = Sub(2, "Demo User") + Sub(0, c.origin) + Sub(3, "Sysop") + Sub(1, c.destination) +
                                  Sub(6, "Hello") + Sub(4, id);
    const uint32_t number = 1 + uint32_t(&c - cases);
    expected += NewHeader(uint32_t(subfields.size()), id, "", 0, number, 0x00000005,
                          (number - 1) * 4, 4) +
                subfields;
  }
  EXPECT_EQ(packet->replies.count, 3u);
  EXPECT_EQ(File("NETMAIL.jhr").substr(1024), expected);
  EXPECT_EQ(File("NETMAIL.jdt"), "Hi.\rHi.\rHi.\r");
  EXPECT_EQ(File("NETMAIL.jdx").substr(0, 4), U32(JamCrc("sysop")));
  EXPECT_EQ(packet->GetMessageCount("2"), 3u);
}

TEST_F(JamWriteTest, NumbersFollowTheIndexAfterRemovedMessages) {
  builders::JamBaseFiles echo = testsupport::SampleEchoBase();
  echo.baseMsgNum = 140;
  echo.messages[2].removed = true;
  ASSERT_EQ(OpenSet(echo), model::kOpenOk);
  Reply("1", "All", "New", "Text.\r\n");
  packet->AddReply();
  const std::string jhr = File("ECHO.jhr");
  const std::string jdx = File("ECHO.jdx");
  ASSERT_EQ(jdx.size(), 32u);
  uint32_t offset;
  std::memcpy(&offset, jdx.data() + 28, 4);
  formats::jam::MessageHeader header;
  platform::RecordFromBytes(header, jhr.data() + offset);
  EXPECT_EQ(uint32_t(header.messageNumber), 143u);  // not 142, which the removed message had
  // A new message carries no REPLY, whatever message was selected before.
  EXPECT_EQ(uint32_t(header.replyCrc), 0xFFFFFFFFu);
  EXPECT_EQ(packet->GetMessageCount("1"), 3u);
}

TEST_F(JamWriteTest, TwoMessagesInOneSecondGetDifferentMsgIds) {
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase()), model::kOpenOk);
  for (const char* file : {"00001.MSG", "00002.MSG"}) {
    Reply("1", "All", "Same second", "Text.\r\n", file);
    packet->AddReply();
  }
  // And once more after opening the set again, still in the same second.
  ASSERT_EQ(Reopen(), model::kOpenOk);
  Reply("1", "All", "Same second", "Text.\r\n", "00003.MSG");
  packet->AddReply();
  const std::string jhr = File("ECHO.jhr");
  for (const char* id : {"2:221/1.5 6553f100", "2:221/1.5 6553f101", "2:221/1.5 6553f102"})
    EXPECT_NE(jhr.find(id), std::string::npos) << id;
}

TEST_F(JamWriteTest, LockedBaseIsNotWritten) {
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase()), model::kOpenOk);
  const std::string jhr = File("ECHO.jhr"), jdx = File("ECHO.jdx"), jdt = File("ECHO.jdt");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const std::string path = bases + "ECHO.jhr";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another JAM program holds the base's lock.
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    char c = fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    if (read(done[0], &c, 1) < 0) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  Reply("1", "All", "Locked out", "Text.\r\n");
  Key(13);
  packet->AddReply();
  EXPECT_TRUE(console().SawText("locked by another program"));
  EXPECT_EQ(packet->replies.count, 0u);
  EXPECT_EQ(File("ECHO.jhr"), jhr);
  EXPECT_EQ(File("ECHO.jdx"), jdx);
  EXPECT_EQ(File("ECHO.jdt"), jdt);
  // Once the other program lets go, the lock is ours.
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  packet->AddReply();
  EXPECT_EQ(packet->replies.count, 1u);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(JamWriteTest, MissingTextOrBaseWritesNothing) {
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase()), model::kOpenOk);
  const std::string jhr = File("ECHO.jhr");
  model::ReplyHeader& h = Reply("1", "All", "Gone", "x\r\n");
  std::filesystem::remove(replyWork + h.fileName);
  packet->AddReply();
  Reply("9", "All", "No such area", "x\r\n");
  packet->AddReply();
  EXPECT_EQ(packet->replies.count, 0u);
  EXPECT_EQ(File("ECHO.jhr"), jhr);
}

TEST_F(JamWriteTest, FailedWriteTakesEveryFileBack) {
  ASSERT_EQ(OpenSet(testsupport::SampleEchoBase()), model::kOpenOk);
  const std::string jhr = File("ECHO.jhr"), jdx = File("ECHO.jdx"), jdt = File("ECHO.jdt");
  Reply("1", "All", "Disk full", "Text.\r\n");
  Key(13);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The disk fills up after the text went in: the header cannot follow it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(jhr.size() + 20), rlim_t(jhr.size() + 20)};
    setrlimit(RLIMIT_FSIZE, &limit);
    packet->AddReply();
    _exit(packet->replies.count == 0 && console().SawText("could not be written") ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(File("ECHO.jhr"), jhr);
  EXPECT_EQ(File("ECHO.jdx"), jdx);
  EXPECT_EQ(File("ECHO.jdt"), jdt);
}

}  // namespace
