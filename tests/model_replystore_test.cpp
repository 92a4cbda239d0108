// The reply store: the record layout on disk, each store operation, the reply text file names and what
// opening a damaged or truncated reply work file does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "support/fixture.h"
#include "support/test_packet.h"

using namespace model;
using formats::kBlueWave;
using formats::kOmen;
using formats::kSoup;

using platform::FieldText;
using platform::SetFieldText;
using testsupport::TempDir;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int64_t kNow = 1700000000;  // 14 Nov 2023 22:13:20

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutText(Bytes& b, size_t offset, const std::string& text) {
  std::copy(text.begin(), text.end(), b.begin() + long(offset));
}
void Put16(Bytes& b, size_t offset, uint16_t v) { platform::PutU16(&b[offset], v); }
void Put32(Bytes& b, size_t offset, uint32_t v) { platform::PutU32(&b[offset], v); }

Bytes HeaderBytes(const ReplyFileHeader& h) {
  Bytes b(sizeof h);
  platform::RecordToBytes(h, b.data());
  return b;
}

// A header with something in every field, so a test sees whether it was kept or replaced.
ReplyFileHeader SampleHeader(uint8_t fill) {
  ReplyFileHeader h{};
  std::memset(static_cast<void*>(&h), fill, sizeof h);
  h.headerLength = 256;
  h.recordLength = 320;
  return h;
}

struct TestArea {
  const char* number;
  const char* tag;
  uint16_t flags;
  uint8_t networkType;
};
constexpr TestArea kAreas[] = {
    {"1", "FIDO.TEST", kAreaActive | kAreaNetworked | kAreaPostAllowed, 0},
    {"2", "NETMAIL", kAreaActive | kAreaNetworked | kAreaNetmail | kAreaPostAllowed, 0},
    {"3", "EMAIL", kAreaActive | kAreaNetworked | kAreaNetmail | kAreaPostAllowed, 1},
};

class ReplyStoreTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    config::SetConfigDefaults(config::Cfg(), home_.dir());
    SetFieldText(config::Cfg().replyWorkDir, replies_.dir());
    SetFieldText(config::Cfg().dataDir, data_.dir());
    testsupport::LoadShippedTexts();
    platform::SetFakeClock(kNow);
    formats::UsePacketFormat(kBlueWave);
    PacketState().packetBaseName = "MYBBS";

    std::vector<AreaRecord> records;
    for (const TestArea& a : kAreas) {
      AreaRecord r{};
      SetFieldText(r.areaNumber, a.number);
      SetFieldText(r.areaTag, a.tag);
      SetFieldText(r.areaTitle, std::string(a.tag) + " area");
      r.areaFlags = a.flags;
      r.networkType = a.networkType;
      records.push_back(r);
    }
    Bytes bytes(records.size() * sizeof(AreaRecord));
    std::memcpy(bytes.data(), records.data(), bytes.size());
    WriteAll(home_.file("AREAS"), bytes);
    packet_ = MakePacket();
  }
  void TearDown() override { packet_.reset(); }

  // A packet that knows the three areas; its reply store is not open yet.
  std::unique_ptr<testsupport::TestPacket> MakePacket() {
    auto packet = std::make_unique<testsupport::TestPacket>();
    EXPECT_TRUE(packet->AreaFile().Open(home_.file("AREAS"), "rb"));
    packet->facts.areaCount = std::size(kAreas);
    packet->StartAreaWindow();
    return packet;
  }
  ReplyStoreOpen OpenStore(MailPacket& packet) { return packet.OpenReplyStore(WorkFile(), SampleHeader(0x5A)); }
  testsupport::TestPacket& Packet() { return *packet_; }

  std::string WorkFile() const { return replies_.dir() + "MYBBS.upl"; }
  int64_t WorkFileSize() const { return platform::FileSize(WorkFile()); }
  // Record r as the file holds it, read past the packet's own handle.
  Bytes RecordOnDisk(uint32_t r) const {
    Bytes all = ReadAll(WorkFile());
    const size_t at = size_t(StoredReplyOffset(r));
    if (all.size() < at + kStoredReplySize) return {};
    return Bytes(all.begin() + long(at), all.begin() + long(at + kStoredReplySize));
  }
  Bytes HeaderOnDisk() const {
    Bytes all = ReadAll(WorkFile());
    all.resize(std::min<size_t>(all.size(), 256));
    return all;
  }
  StoredReply RecordAt(uint32_t r) const {
    StoredReply record{};
    Bytes bytes = RecordOnDisk(r);
    if (bytes.size() == sizeof record) platform::RecordFromBytes(record, bytes.data());
    return record;
  }

  static ReplyHeader Reply(const std::string& subject, const std::string& tag = "FIDO.TEST",
                           const std::string& fileName = "") {
    ReplyHeader h;
    h.from = "Pia Virtanen";
    h.to = "Bob von Builder";
    h.subject = subject;
    h.areaTag = tag;
    h.fileName = fileName;
    return h;
  }
  // Stores a reply with its text file, as message entry does.
  void Store(const ReplyHeader& h) {
    if (!h.fileName.empty()) WriteAll(replies_.file(h.fileName), Bytes{'h', 'i', '\r', '\n'});
    CurrentReplyHeader() = h;
    Packet().AddReply();
  }
  // Three replies with the subjects One, Two, Three and the text files 00001.MSG to 00003.MSG.
  void StoreThree() {
    ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
    const char* subjects[] = {"One", "Two", "Three"};
    for (uint32_t n = 1; n <= 3; ++n) Store(Reply(subjects[n - 1], "FIDO.TEST", ReplyTextFileName(n)));
    ASSERT_EQ(Packet().replies.count, 3u);
  }
  std::vector<std::string> StoredSubjects() const {
    std::vector<std::string> subjects;
    for (uint32_t r = 1; r <= Packet().replies.count; ++r) subjects.push_back(FieldText(RecordAt(r).subject));
    return subjects;
  }
  const MailPacket& Packet() const { return *packet_; }

  TempDir home_, replies_, data_;
  std::unique_ptr<testsupport::TestPacket> packet_;
};

TEST_F(ReplyStoreTest, StoredRecordIsLaidOutByteForByte) {
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  ReplyHeader h = Reply("Plans", "NETMAIL", "00001.MSG");
  h.destZone = 2;
  h.destNet = 250;
  h.destNode = 1;
  h.destPoint = 3;
  h.replyTo = 77;
  h.replyStatus = kReplyPrivate | kReplyNetmail;
  h.netmailAttributes = kChoiceCrash | kChoiceHold;
  SetFieldText(Packet().message.replyId, "2:250/1 1234abcd");
  Store(h);
  ASSERT_EQ(Packet().replies.count, 1u);

  // Straight after AddReply, before anything is closed, the file on disk holds header and record.
  Bytes all = ReadAll(WorkFile());
  ASSERT_EQ(all.size(), 256u + 320u);
  EXPECT_EQ(Bytes(all.begin(), all.begin() + 256), HeaderBytes(SampleHeader(0x5A)));

  Bytes expected(320, 0);
  PutText(expected, 0, "Pia Virtanen");
  PutText(expected, 36, "Bob von Builder");
  PutText(expected, 72, "Plans");
  Put16(expected, 144, 2);
  Put16(expected, 146, 250);
  Put16(expected, 148, 1);
  Put16(expected, 150, 3);
  Put16(expected, 152, kStoredPrivate | kStoredNetmail | kStoredIsReply);
  Put16(expected, 154, kNetCrash | kNetHold);
  Put32(expected, 156, uint32_t(kNow));
  Put32(expected, 160, 77);
  PutText(expected, 164, "00001.MSG");
  PutText(expected, 177, "NETMAIL");
  Put16(expected, 198, kAreas[1].flags);
  PutText(expected, 220, "REPLY: 2:250/1 1234abcd");
  EXPECT_EQ(RecordOnDisk(1), expected);
}

TEST_F(ReplyStoreTest, AddReplyFillsFieldsByStatusAreaAndPacket) {
  const std::string longName(40, 'n'), longSubject(90, 's'), longAddress(150, 'a');
  const struct {
    const char* what;
    uint8_t packetType;
    uint8_t status, choices;
    uint32_t replyTo;
    std::string tag, to, subject;
    // expected
    std::string toField, netAddress;
    uint16_t attributes, netmailWord;
    std::string areaTag;
    uint16_t areaFlags;
    uint8_t networkType;
  } cases[] = {
      {"new message: no reply bit, no REPLY line", kBlueWave, 0, 0, 0, "FIDO.TEST", "Bob", "Hi", "Bob", "", 0, 0,
       "FIDO.TEST", kAreas[0].flags, 0},
      {"reply carries the answered message's id", kBlueWave, 0, 0, 12, "FIDO.TEST", "Bob", "Hi", "Bob",
       "REPLY: 1:2/3 abcdef01", kStoredIsReply, 0, "FIDO.TEST", kAreas[0].flags, 0},
      {"private", kBlueWave, kReplyPrivate, 0, 0, "FIDO.TEST", "Bob", "Hi", "Bob", "", kStoredPrivate, 0, "FIDO.TEST",
       kAreas[0].flags, 0},
      {"choices without netmail leave the word zero", kBlueWave, 0, 0x7F, 0, "FIDO.TEST", "Bob", "Hi", "Bob", "", 0, 0,
       "FIDO.TEST", kAreas[0].flags, 0},
      {"netmail with every choice", kBlueWave, kReplyNetmail, 0x7F, 0, "NETMAIL", "Bob", "Hi", "Bob", "",
       kStoredNetmail, 0x1E92, "NETMAIL", kAreas[1].flags, 0},
      {"netmail choices one by one", kBlueWave, kReplyNetmail, kChoiceDirect | kChoiceKillSent | kChoiceFileRequest, 0,
       "NETMAIL", "Bob", "Hi", "Bob", "", kStoredNetmail, kNetDirect | kNetKillSent | kNetFileRequest, "NETMAIL",
       kAreas[1].flags, 0},
      {"e-mail reply: address in the net address, no REPLY line", kBlueWave, kReplyNetmail | kReplyInternet, 0, 12,
       "EMAIL", "bob@example.com", "Hi", "", "bob@example.com", kStoredNetmail | kStoredIsReply, 0, "EMAIL",
       kAreas[2].flags, 1},
      {"e-mail as message entry marks it is netmail too, without netmail choices", kBlueWave, kReplyInternet, 0x7F,
       12, "EMAIL", "bob@example.com", "Hi", "", "bob@example.com", kStoredNetmail | kStoredIsReply, 0, "EMAIL",
       kAreas[2].flags, 1},
      {"SOUP keeps every addressee in the net address", kSoup, 0, 0, 0, "FIDO.TEST", "Bob", "Hi", "", "Bob", 0, 0,
       "FIDO.TEST", kAreas[0].flags, 0},
      {"an area of no packet keeps its tag, cut", kBlueWave, 0, 0, 0, "NO.SUCH.AREA.WITH.A.LONG.TAG", "Bob", "Hi",
       "Bob", "", 0, 0, "NO.SUCH.AREA.WITH.A.", 0, 0},
      {"e-mail to an unknown area stays readable as e-mail", kBlueWave, kReplyInternet, 0, 0, "ELSEWHERE", "a@b.c",
       "Hi", "", "a@b.c", kStoredNetmail, 0, "ELSEWHERE", 0, 1},
      {"long texts are cut to their fields", kBlueWave, 0, 0, 0, "FIDO.TEST", longName, longSubject,
       longName.substr(0, 35), "", 0, 0, "FIDO.TEST", kAreas[0].flags, 0},
      {"a long address is cut to its field", kBlueWave, kReplyInternet, 0, 0, "EMAIL", longAddress, "Hi", "",
       longAddress.substr(0, 99), kStoredNetmail, 0, "EMAIL", kAreas[2].flags, 1},
  };
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  SetFieldText(Packet().message.replyId, "1:2/3 abcdef01");
  uint32_t r = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    formats::UsePacketFormat(c.packetType);
    ReplyHeader h = Reply(c.subject, c.tag, "00001.MSG");
    h.to = c.to;
    h.replyStatus = c.status;
    h.netmailAttributes = c.choices;
    h.replyTo = c.replyTo;
    Store(h);
    ASSERT_EQ(Packet().replies.count, ++r);
    const StoredReply s = RecordAt(r);
    EXPECT_EQ(FieldText(s.to), c.toField);
    EXPECT_EQ(FieldText(s.netAddress), c.netAddress);
    EXPECT_EQ(FieldText(s.subject), c.subject.substr(0, 71));
    EXPECT_EQ(uint16_t(s.messageAttributes), c.attributes);
    EXPECT_EQ(uint16_t(s.netmailAttributes), c.netmailWord);
    EXPECT_EQ(FieldText(s.areaTag), c.areaTag);
    EXPECT_EQ(uint16_t(s.areaFlags), c.areaFlags);
    EXPECT_EQ(s.networkType, c.networkType);
    EXPECT_EQ(uint32_t(s.replyTo), c.replyTo);
  }
  EXPECT_EQ(WorkFileSize(), StoredReplyOffset(r + 1));
}

TEST_F(ReplyStoreTest, ReadReplyFillsTheReplyHeader) {
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  ReplyHeader h = Reply("Plans", "NETMAIL", "00007.MSG");
  h.destZone = 2;
  h.destNet = 250;
  h.destNode = 1;
  h.destPoint = 3;
  h.replyTo = 99;
  h.replyStatus = kReplyNetmail | kReplyPrivate;
  h.netmailAttributes = kChoiceImmediate | kChoiceFileAttach;
  Store(h);
  Packet().TextWindow().textBufferFirst = 100;
  Packet().TextWindow().textBufferLast = 200;

  CurrentReplyHeader() = ReplyHeader{};
  ASSERT_TRUE(Packet().ReadReply(1));
  const ReplyHeader& read = CurrentReplyHeader();
  EXPECT_EQ(read.from, "Pia Virtanen");
  EXPECT_EQ(read.to, "Bob von Builder");
  EXPECT_EQ(read.subject, "Plans");
  EXPECT_EQ(read.dateText, "14 Nov 23 22:13:20");
  EXPECT_EQ(read.replyTo, 99u);
  EXPECT_EQ(std::vector<int>({read.destZone, read.destNet, read.destNode, read.destPoint}),
            std::vector<int>({2, 250, 1, 3}));
  EXPECT_EQ(read.areaTag, "NETMAIL");
  EXPECT_EQ(read.fileName, "00007.MSG");
  EXPECT_EQ(read.replyStatus, kReplyNetmail | kReplyPrivate);
  EXPECT_EQ(read.netmailAttributes, kChoiceImmediate | kChoiceFileAttach);
  EXPECT_EQ(Packet().TextWindowState().textBufferFirst, 1u);  // the text window is emptied
  EXPECT_EQ(Packet().TextWindowState().textBufferLast, 0u);

  // Outside the store nothing is read and the header stays.
  EXPECT_FALSE(Packet().ReadReply(0));
  EXPECT_FALSE(Packet().ReadReply(2));
  EXPECT_EQ(CurrentReplyHeader().subject, "Plans");
}

TEST_F(ReplyStoreTest, ReadReplyTurnsAttributesIntoStatus) {
  const struct {
    const char* what;
    uint16_t attributes, netmailWord;
    uint8_t networkType;
    uint32_t date;
    // expected
    uint8_t status, choices;
    std::string to, dateText;
  } cases[] = {
      {"plain", 0, 0, 0, uint32_t(kNow), 0, 0, "Bob", "14 Nov 23 22:13:20"},
      {"inactive and private", kStoredInactive | kStoredPrivate, 0, 0, 0, kReplyInactive | kReplyPrivate, 0, "Bob",
       "<unknown>"},
      {"netmail word ignored without the netmail bit", 0, 0x1E92, 0, 86400, 0, 0, "Bob", "02 Jan 70 00:00:00"},
      {"netmail with every choice", kStoredNetmail, 0x1E92, 0, 0, kReplyNetmail, 0x7F, "Bob", "<unknown>"},
      {"e-mail: addressee from the net address, no Internet bit back", kStoredNetmail, 0, 1, 0, kReplyNetmail, 0,
       "bob@example.com", "<unknown>"},
  };
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  for (const auto& c : cases) {
    StoredReply s{};
    SetFieldText(s.to, "Bob");
    SetFieldText(s.netAddress, "bob@example.com");
    s.messageAttributes = c.attributes;
    s.netmailAttributes = c.netmailWord;
    s.networkType = c.networkType;
    s.dateWritten = c.date;
    ASSERT_TRUE(Packet().AppendStoredReply(s));
  }
  ASSERT_EQ(Packet().replies.count, std::size(cases));
  for (uint32_t r = 1; r <= std::size(cases); ++r) {
    const auto& c = cases[r - 1];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Packet().ReadReply(r));
    EXPECT_EQ(CurrentReplyHeader().replyStatus, c.status);
    EXPECT_EQ(CurrentReplyHeader().netmailAttributes, c.choices);
    EXPECT_EQ(CurrentReplyHeader().to, c.to);
    EXPECT_EQ(CurrentReplyHeader().dateText, c.dateText);
  }
}

TEST_F(ReplyStoreTest, UpdateReplyRewritesOneRecordInPlace) {
  StoreThree();
  const Bytes first = RecordOnDisk(1), third = RecordOnDisk(3);
  SetFieldText(Packet().message.replyId, "1:2/3 abcdef01");
  platform::SetFakeClock(kNow + 3600);

  ReplyHeader h = Reply("Two, edited", "NETMAIL", "00002.MSG");
  h.replyTo = 55;
  h.replyStatus = kReplyNetmail | kReplyInactive;
  h.netmailAttributes = kChoiceCrash;
  CurrentReplyHeader() = h;
  Packet().UpdateReply(2);

  EXPECT_EQ(Packet().replies.count, 3u);
  EXPECT_EQ(WorkFileSize(), StoredReplyOffset(4));
  EXPECT_EQ(RecordOnDisk(1), first);
  EXPECT_EQ(RecordOnDisk(3), third);
  const StoredReply s = RecordAt(2);
  EXPECT_EQ(FieldText(s.subject), "Two, edited");
  EXPECT_EQ(uint32_t(s.dateWritten), uint32_t(kNow + 3600));
  EXPECT_EQ(uint32_t(s.replyTo), 55u);
  // A reply-to number makes it a reply; the inactive mark of the header is not taken from here.
  EXPECT_EQ(uint16_t(s.messageAttributes), kStoredNetmail | kStoredIsReply);
  EXPECT_EQ(uint16_t(s.netmailAttributes), kNetCrash);
  EXPECT_EQ(FieldText(s.netAddress), "");
  EXPECT_EQ(FieldText(s.areaTag), "NETMAIL");

  const Bytes before = ReadAll(WorkFile());
  Packet().UpdateReply(4);
  Packet().UpdateReply(0);
  EXPECT_EQ(ReadAll(WorkFile()), before);
}

// Editing a stored reply again rewrites its header; what only the store knows of it stays: the answered
// message's id (the answered message is no longer the selected one) and the deletion mark.
TEST_F(ReplyStoreTest, UpdateReplyKeepsTheThreadAndTheDeletionMark) {
  const struct {
    const char* what;
    uint8_t status;
    uint32_t replyTo;
    bool inactive;
    std::string tag, to;
    uint32_t newReplyTo;
    // expected
    uint16_t attributes;
    std::string netAddress;
  } cases[] = {
      {"a reply keeps its REPLY line and reply bit", 0, 12, false, "FIDO.TEST", "Bob", 12, kStoredIsReply,
       "REPLY: 1:2/3 abcdef01"},
      {"a reply set aside stays set aside", kReplyPrivate, 12, true, "FIDO.TEST", "Bob", 12,
       kStoredInactive | kStoredPrivate | kStoredIsReply, "REPLY: 1:2/3 abcdef01"},
      {"a new message set aside stays set aside", 0, 0, true, "FIDO.TEST", "Bob", 0, kStoredInactive, ""},
      {"an e-mail keeps its address", kReplyInternet, 12, false, "EMAIL", "bob@example.com", 12,
       kStoredNetmail | kStoredIsReply, "bob@example.com"},
      {"no reply-to number: no reply any more", 0, 12, false, "FIDO.TEST", "Bob", 0, 0, ""},
  };
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  uint32_t r = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetFieldText(Packet().message.replyId, "1:2/3 abcdef01");
    ReplyHeader h = Reply("Before", c.tag, "00001.MSG");
    h.to = c.to;
    h.replyStatus = c.status;
    h.replyTo = c.replyTo;
    Store(h);
    ASSERT_EQ(Packet().replies.count, ++r);
    if (c.inactive) Packet().SetReplyInactive(r, true);

    // Another message is selected by now, with an id of its own.
    SetFieldText(Packet().message.replyId, "9:9/9 99999999");
    ASSERT_TRUE(Packet().ReadReply(r));
    ReplyHeader edited = CurrentReplyHeader();
    edited.subject = "After";
    edited.replyStatus = c.status;  // message entry makes the status anew from the area
    edited.replyTo = c.newReplyTo;
    CurrentReplyHeader() = edited;
    Packet().UpdateReply(r);

    const StoredReply s = RecordAt(r);
    EXPECT_EQ(FieldText(s.subject), "After");
    EXPECT_EQ(uint16_t(s.messageAttributes), c.attributes);
    EXPECT_EQ(FieldText(s.netAddress), c.netAddress);
    EXPECT_EQ(uint32_t(s.replyTo), c.newReplyTo);
  }
}

TEST_F(ReplyStoreTest, SetReplyInactiveChangesOnlyTheMark) {
  StoreThree();
  const Bytes before = ReadAll(WorkFile());

  Packet().SetReplyInactive(2, true);
  Bytes marked = before;
  marked[size_t(StoredReplyOffset(2)) + 152] |= 0x01;
  EXPECT_EQ(ReadAll(WorkFile()), marked);
  ASSERT_TRUE(Packet().ReadReply(2));
  EXPECT_EQ(CurrentReplyHeader().replyStatus, kReplyInactive);

  Packet().SetReplyInactive(2, true);  // twice on is still on
  EXPECT_EQ(ReadAll(WorkFile()), marked);
  Packet().SetReplyInactive(2, false);
  EXPECT_EQ(ReadAll(WorkFile()), before);

  Packet().SetReplyInactive(4, true);
  Packet().SetReplyInactive(0, true);
  EXPECT_EQ(ReadAll(WorkFile()), before);
}

TEST_F(ReplyStoreTest, DeleteReplyClosesTheGapAndRemovesTheText) {
  const struct {
    uint32_t r;
    std::vector<std::string> left;
  } cases[] = {{1, {"Two", "Three"}}, {2, {"One", "Three"}}, {3, {"One", "Two"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    std::filesystem::remove_all(replies_.path());
    std::filesystem::create_directories(replies_.path());
    packet_ = MakePacket();
    StoreThree();
    const Bytes header = HeaderOnDisk();

    Packet().DeleteReply(c.r);
    EXPECT_EQ(Packet().replies.count, 2u);
    EXPECT_EQ(WorkFileSize(), 256 + 2 * 320);
    EXPECT_EQ(StoredSubjects(), c.left);
    EXPECT_EQ(HeaderOnDisk(), header);
    for (uint32_t n = 1; n <= 3; ++n)
      EXPECT_EQ(platform::FileExists(replies_.file(ReplyTextFileName(n))), n != c.r) << n;
    // The freed name is the next one taken.
    EXPECT_EQ(FirstFreeReplyNumber(), c.r);
  }
  // Down to an empty store.
  Packet().DeleteReply(2);
  Packet().DeleteReply(1);
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(WorkFileSize(), 256);
  Packet().DeleteReply(1);
  EXPECT_EQ(WorkFileSize(), 256);
}

TEST_F(ReplyStoreTest, DeleteReplyKeepsTextsItMustNotRemove) {
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  const std::string outside = home_.file("victim.txt");
  WriteAll(outside, Bytes{'x'});
  // One text for two records, named in either letter case.
  Store(Reply("Add one", "FIDO.TEST", "ADD.MSG"));
  CurrentReplyHeader() = Reply("Add two", "NETMAIL", "add.msg");
  Packet().AddReply();
  Store(Reply("Escape", "FIDO.TEST", "../" + std::filesystem::path(outside).filename().string()));
  Store(Reply("Lost text", "FIDO.TEST", "00009.MSG"));
  std::filesystem::remove(replies_.file("00009.MSG"));
  ASSERT_EQ(Packet().replies.count, 4u);

  // A text two records share stays with the one left.
  Packet().DeleteReply(1);
  EXPECT_TRUE(platform::FileExists(replies_.file("ADD.MSG")));
  Packet().DeleteReply(1);
  EXPECT_FALSE(platform::FileExists(replies_.file("ADD.MSG")));
  // A name that leads out of the reply work directory removes the record only.
  Packet().DeleteReply(1);
  EXPECT_TRUE(platform::FileExists(outside));
  // A reply whose text is gone still reads, and goes.
  ASSERT_TRUE(Packet().ReadReply(1));
  EXPECT_EQ(CurrentReplyHeader().subject, "Lost text");
  Packet().DeleteReply(1);
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(WorkFileSize(), 256);
}

TEST_F(ReplyStoreTest, TextFileNamesAndTheFirstFreeNumber) {
  EXPECT_EQ(ReplyTextFileName(1), "00001.MSG");
  EXPECT_EQ(ReplyTextFileName(12), "00012.MSG");
  EXPECT_EQ(ReplyTextFileName(65535), "65535.MSG");
  EXPECT_EQ(ReplyTextPath("00012.MSG"), replies_.dir() + "00012.MSG");

  EXPECT_EQ(FirstFreeReplyNumber(), 1u);
  for (const char* name : {"00001.MSG", "00003.msg", "0002.MSG", "00002.MSG.bak", "0000a.MSG", "00002.TXT"})
    WriteAll(replies_.file(name), Bytes{'x'});
  EXPECT_EQ(FirstFreeReplyNumber(), 2u);
  EXPECT_EQ(FirstFreeReplyNumber(3), 4u);  // the parts of a split message search on from their first
  std::filesystem::create_directory(replies_.file("00002.MSG"));  // in the way as much as a file
  EXPECT_EQ(FirstFreeReplyNumber(), 4u);
  WriteAll(replies_.file("65535.MSG"), Bytes{'x'});
  EXPECT_EQ(FirstFreeReplyNumber(65535), 0u);
  EXPECT_EQ(FirstFreeReplyNumber(65534), 65534u);

  EXPECT_EQ(ReplyWorkFilePath(), replies_.dir() + "MYBBS.upl");
  formats::UsePacketFormat(kOmen);
  PacketState().omenId = "ab";
  EXPECT_EQ(ReplyWorkFilePath(), replies_.dir() + "omenab.upl");

  for (const char* good : {"00001.MSG", "ADD.MSG", "000001.MSG"}) EXPECT_TRUE(IsPlainReplyFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x.MSG", "a/b", "a\\b", "..MSG", "1234567890123"})
    EXPECT_FALSE(IsPlainReplyFileName(bad)) << bad;
}

TEST_F(ReplyStoreTest, OpeningCountsWholeRecordsAndKeepsTheHeader) {
  const Bytes oldHeader(256, 0x11);
  const struct {
    const char* what;
    int64_t records;  // -1: no file
    size_t extra;     // bytes after the header and the records
    ReplyStoreOpen result;
    uint32_t count;
    bool headerKept;
  } cases[] = {
      {"missing", -1, 0, ReplyStoreOpen::kCreated, 0, false},
      {"header only", 0, 0, ReplyStoreOpen::kOpened, 0, true},
      {"three records", 3, 0, ReplyStoreOpen::kOpened, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(WorkFile());
    if (c.records >= 0) {
      Bytes file = oldHeader;
      for (int64_t r = 0; r < c.records; ++r) file.insert(file.end(), 320, uint8_t('A' + r));
      WriteAll(WorkFile(), file);
    }
    packet_ = MakePacket();
    EXPECT_EQ(OpenStore(Packet()), c.result);
    EXPECT_EQ(Packet().replies.count, c.count);
    EXPECT_EQ(Packet().replies.fileOpen, 1);
    const Bytes expectedHeader = c.headerKept ? oldHeader : HeaderBytes(SampleHeader(0x5A));
    EXPECT_EQ(Bytes(Packet().replies.fileHeader, Packet().replies.fileHeader + 256), expectedHeader);
    EXPECT_EQ(HeaderOnDisk(), expectedHeader);
    EXPECT_EQ(WorkFileSize(), StoredReplyOffset(c.count + 1));
  }

  // A header cut short holds no record: a fresh header is written over it.
  WriteAll(WorkFile(), Bytes(100, 0x22));
  packet_ = MakePacket();
  EXPECT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(WorkFileSize(), 256);
}

TEST_F(ReplyStoreTest, StoredRepliesSurviveReopening) {
  StoreThree();
  Packet().SetReplyInactive(3, true);
  Packet().CloseReplyStore();
  EXPECT_EQ(Packet().replies.fileOpen, 0);
  EXPECT_EQ(Packet().replies.count, 3u);  // what closing leaves for the packing to see
  EXPECT_FALSE(Packet().ReadReply(1));

  packet_ = MakePacket();
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kOpened);
  EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"One", "Two", "Three"}));
  ASSERT_TRUE(Packet().ReadReply(3));
  EXPECT_EQ(CurrentReplyHeader().replyStatus, kReplyInactive);
  EXPECT_EQ(CurrentReplyHeader().fileName, "00003.MSG");
}

TEST_F(ReplyStoreTest, TruncatedLastRecordIsKeptAsideAndNotCounted) {
  StoreThree();
  Packet().CloseReplyStore();
  Bytes file = ReadAll(WorkFile());
  file.resize(size_t(StoredReplyOffset(3)) + 100);  // the third record cut short
  WriteAll(WorkFile(), file);
  const Bytes tail(file.end() - 100, file.end());

  packet_ = MakePacket();
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kOpened);
  EXPECT_EQ(Packet().replies.count, 2u);
  EXPECT_EQ(Packet().replies.tailFile, data_.dir() + "MYBBS.cut");
  EXPECT_EQ(ReadAll(data_.file("MYBBS.cut")), tail);
  EXPECT_EQ(WorkFileSize(), StoredReplyOffset(3));
  EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"One", "Two"}));

  // New replies go after the whole records.
  Store(Reply("Four", "FIDO.TEST", "00004.MSG"));
  EXPECT_EQ(Packet().replies.count, 3u);
  EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"One", "Two", "Four"}));

  // A second damaged opening adds to what was kept, never over it.
  Packet().CloseReplyStore();
  Bytes again = ReadAll(WorkFile());
  again.insert(again.end(), {'x', 'y', 'z'});
  WriteAll(WorkFile(), again);
  packet_ = MakePacket();
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kOpened);
  Bytes kept = tail;
  kept.insert(kept.end(), {'x', 'y', 'z'});
  EXPECT_EQ(ReadAll(data_.file("MYBBS.cut")), kept);
  EXPECT_EQ(Packet().replies.count, 3u);
}

TEST_F(ReplyStoreTest, TruncatedRecordThatCannotBeKeptAsideIsNeverWrittenOver) {
  StoreThree();
  Packet().CloseReplyStore();
  Bytes file = ReadAll(WorkFile());
  file.resize(size_t(StoredReplyOffset(3)) + 100);
  WriteAll(WorkFile(), file);
  SetFieldText(config::Cfg().dataDir, home_.dir() + "no/such/dir/");

  packet_ = MakePacket();
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kOpened);
  EXPECT_EQ(Packet().replies.count, 2u);
  EXPECT_EQ(Packet().replies.tailFile, "");
  EXPECT_EQ(ReadAll(WorkFile()), file);

  Store(Reply("Four", "FIDO.TEST", "00004.MSG"));
  EXPECT_EQ(Packet().replies.count, 2u);  // refused: message entry then tells the user, the text stays
  EXPECT_EQ(ReadAll(WorkFile()), file);
  EXPECT_TRUE(platform::FileExists(replies_.file("00004.MSG")));

  // The whole records can still be read, marked and deleted; the cut bytes move along, untouched.
  Packet().SetReplyInactive(2, true);
  ASSERT_TRUE(Packet().ReadReply(2));
  EXPECT_EQ(CurrentReplyHeader().replyStatus, kReplyInactive);
  Packet().DeleteReply(1);
  EXPECT_EQ(Packet().replies.count, 1u);
  Bytes now = ReadAll(WorkFile());
  ASSERT_EQ(now.size(), size_t(StoredReplyOffset(2)) + 100);
  EXPECT_EQ(Bytes(now.end() - 100, now.end()), Bytes(file.end() - 100, file.end()));
  EXPECT_EQ(StoredSubjects(), (std::vector<std::string>{"Two"}));
}

TEST_F(ReplyStoreTest, GarbageRecordsReadWithinTheirFields) {
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kCreated);
  Packet().CloseReplyStore();
  Bytes file = ReadAll(WorkFile());
  file.insert(file.end(), 320, 0xFF);  // no terminator anywhere
  WriteAll(WorkFile(), file);

  packet_ = MakePacket();
  ASSERT_EQ(OpenStore(Packet()), ReplyStoreOpen::kOpened);
  ASSERT_TRUE(Packet().ReadReply(1));
  // Each text at most as long as its field allows; a network type of 0xFF is no Internet area.
  const ReplyHeader& h = CurrentReplyHeader();
  EXPECT_EQ(h.from, std::string(35, '\xFF'));
  EXPECT_EQ(h.to, std::string(35, '\xFF'));
  EXPECT_EQ(h.subject, std::string(71, '\xFF'));
  EXPECT_EQ(h.fileName, std::string(12, '\xFF'));
  EXPECT_EQ(h.areaTag, std::string(20, '\xFF'));
  EXPECT_EQ(h.replyStatus, kReplyInactive | kReplyPrivate | kReplyNetmail);
  EXPECT_EQ(h.netmailAttributes, 0x7F);
  Packet().DeleteReply(1);
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(WorkFileSize(), 256);
}

TEST_F(ReplyStoreTest, StoreThatCannotBeMadeStoresNothing) {
  SetFieldText(config::Cfg().replyWorkDir, home_.dir() + "missing/");
  EXPECT_EQ(Packet().OpenReplyStore(ReplyWorkFilePath(), SampleHeader(0)), ReplyStoreOpen::kFailed);
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(Packet().replies.fileOpen, 0);
  CurrentReplyHeader() = Reply("Nowhere", "FIDO.TEST", "00001.MSG");
  Packet().AddReply();
  Packet().UpdateReply(1);
  Packet().SetReplyInactive(1, true);
  Packet().DeleteReply(1);
  EXPECT_FALSE(Packet().ReadReply(1));
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_FALSE(platform::DirExists(home_.dir() + "missing/"));

  // Something in the work file's place that cannot be written is left as it is.
  SetFieldText(config::Cfg().replyWorkDir, replies_.dir());
  std::filesystem::create_directory(WorkFile());
  EXPECT_EQ(OpenStore(Packet()), ReplyStoreOpen::kFailed);
  EXPECT_TRUE(platform::DirExists(WorkFile()));
  std::filesystem::remove(WorkFile());
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  WriteAll(WorkFile(), Bytes(256 + 320, 0x33));
  std::filesystem::permissions(WorkFile(), std::filesystem::perms::owner_read);
  EXPECT_EQ(OpenStore(Packet()), ReplyStoreOpen::kFailed);
  EXPECT_EQ(ReadAll(WorkFile()), Bytes(256 + 320, 0x33));
}

}  // namespace
