// The packet model's base operations, driven through a small format of the test's own: areas, index,
// headers and texts are plain record files the test writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/removebytes.h"
#include "model/textoptions.h"
#include "support/fixture.h"

using namespace model;
using formats::kHippo;
using formats::kOmen;

using platform::FieldText;
using platform::SetFieldText;
using testsupport::TempDir;

namespace {

struct FakeMessage {
  std::string to = "All";
  std::string subject = "Hello";
};

struct FakeArea {
  std::string number, tag, title;
  std::vector<FakeMessage> messages;
  uint16_t flags = kAreaActive | kAreaPostAllowed;
};

void WriteRecords(const std::string& path, const void* data, size_t bytes) {
  platform::File f(path, "wb");
  ASSERT_TRUE(f.IsOpen());
  ASSERT_TRUE(f.Write(data, bytes));
}

// FAKE.ARE holds the area records, FAKE.IDX the index (areas with messages, in area order), FAKE.HDR one
// MessageHeader per message in global order.
void WriteFakePacket(const std::string& dir, const std::vector<FakeArea>& areas) {
  std::vector<AreaRecord> areaRecords;
  std::vector<AreaIndexRecord> index;
  std::vector<MessageHeader> headers;
  for (const FakeArea& area : areas) {
    AreaRecord r{};
    SetFieldText(r.areaNumber, area.number);
    SetFieldText(r.areaTag, area.tag);
    SetFieldText(r.areaTitle, area.title);
    r.areaFlags = area.flags;
    areaRecords.push_back(r);
    if (area.messages.empty()) continue;
    AreaIndexRecord x{};
    SetFieldText(x.areaNumber, area.number);
    x.messageCount = uint16_t(area.messages.size());
    x.firstMessageRef = uint32_t(headers.size());
    index.push_back(x);
    for (const FakeMessage& m : area.messages) {
      MessageHeader h{};
      h.number = uint32_t(headers.size() + 1);
      SetFieldText(h.to, m.to);
      SetFieldText(h.subject, m.subject);
      headers.push_back(h);
    }
  }
  WriteRecords(dir + "FAKE.ARE", areaRecords.data(), areaRecords.size() * sizeof(AreaRecord));
  WriteRecords(dir + "FAKE.IDX", index.data(), index.size() * sizeof(AreaIndexRecord));
  WriteRecords(dir + "FAKE.HDR", headers.data(), headers.size() * sizeof(MessageHeader));
}

class FakePacket : public MailPacket {
 public:
  std::string user = "Joe User";
  std::string alias;
  int selects = 0;  // SelectMessage calls, to see whether Open walked the messages

  int Open(const std::string& prefix) override {
    if (!AreaFile().Open(prefix + "ARE", "r+b") || !IndexFile().Open(prefix + "IDX", "r+b") ||
        !headerFile.Open(prefix + "HDR", "rb"))
      return kOpenMissingFiles;
    facts.areaCount = uint32_t(AreaFile().Size() / int64_t(sizeof(AreaRecord)));
    SetAreaLayout(0, sizeof(AreaRecord));
    StartAreaWindow();
    SetFieldText(facts.userName, user);
    SetFieldText(facts.aliasName, alias);
    return MailPacket::Open(prefix);
  }
  void Close() override {
    headerFile.Close();
    AreaFile().Close();
    IndexFile().Close();
    MailPacket::Close();
  }
  bool SelectMessage(uint32_t n) override {
    ++selects;
    MessageHeader h{};
    if (headerFile.Seek(int64_t(selection.firstMessage + n - 1) * int64_t(sizeof h)))
      headerFile.ReadExact(&h, sizeof h);
    CurrentHeader() = h;
    selection.textOffset = h.textOffset;
    selection.textLength = h.textLength;
    return MailPacket::SelectMessage(n);
  }

  platform::File headerFile;
};

std::vector<FakeMessage> Messages(int count) { return std::vector<FakeMessage>(size_t(count)); }

class PacketModelTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    config::SetConfigDefaults(config::Cfg(), dir_.dir());
    SetFieldText(config::Cfg().dataDir, dir_.dir());
    formats::UsePacketFormat(kHippo);  // no format-specific rules in the base operations
    PacketState().packetBaseName = "FAKE";
  }

  // The defaults level of the preferences with its read flags and alias changed.
  void SetPreferences(uint16_t readFlags, const std::string& alias = "") {
    config::PreferenceRecord r = config::BuiltInPreferences();
    r.readFlags = readFlags;
    SetFieldText(r.aliasName, alias);
    ASSERT_TRUE(config::SavePreferences(1, "", "", r));
    config::ResetPreferences();
  }

  std::string Prefix() const { return dir_.dir() + "FAKE."; }
  std::string FlagsPath() const { return dir_.dir() + "FAKE.xti"; }

  std::unique_ptr<FakePacket> OpenFake(const std::vector<FakeArea>& areas, const std::string& alias = "") {
    WriteFakePacket(dir_.dir(), areas);
    return Reopen(alias);
  }
  std::unique_ptr<FakePacket> Reopen(const std::string& alias = "") {
    auto packet = std::make_unique<FakePacket>();
    packet->alias = alias;
    EXPECT_EQ(packet->Open(Prefix()), kOpenOk);
    return packet;
  }

  std::vector<uint16_t> FlagsFileWords() const {
    std::vector<uint16_t> words;
    platform::File f(FlagsPath(), "rb");
    uint8_t b[2];
    while (f.ReadExact(b, 2)) words.push_back(platform::GetU16(b));
    return words;
  }

  TempDir dir_;
};

TEST_F(PacketModelTest, NewFlagsFileMarksMailToUserOrAliasInAnyCase) {
  const std::vector<FakeArea> areas = {
      {"1", "ONE", "First", {{"Joe User"}, {"JOE USER"}, {"All"}, {"joe user"}}},
      {"2", "EMPTY", "No mail", {}},
      {"3", "TWO", "Second", {{"the alias"}, {""}, {"THE ALIAS"}, {"board alias"}, {"Joe Users"}}},
  };
  auto packet = OpenFake(areas, "The Alias");
  EXPECT_EQ(FlagsFileWords(), (std::vector<uint16_t>{4, 4, 0, 4, 4, 0, 4, 0, 0}));
  ASSERT_TRUE(packet->SelectArea("3"));
  EXPECT_EQ(packet->GetMessageFlags(1), kMsgPersonal);
  EXPECT_EQ(packet->GetMessageFlags(2), 0);
  packet->Close();

  // An alias among the preferences replaces the board's.
  std::filesystem::remove(FlagsPath());
  SetPreferences(0x1145, "Board Alias");
  packet = Reopen("The Alias");
  EXPECT_EQ(FieldText(packet->facts.aliasName), "Board Alias");
  EXPECT_EQ(FlagsFileWords(), (std::vector<uint16_t>{4, 4, 0, 4, 0, 0, 0, 4, 0}));
}

TEST_F(PacketModelTest, EmptyNamesMakeNothingPersonal) {
  auto packet = std::make_unique<FakePacket>();
  packet->user = "";
  WriteFakePacket(dir_.dir(), {{"1", "A", "A", {{""}, {"All"}}}});
  ASSERT_EQ(packet->Open(Prefix()), kOpenOk);
  EXPECT_EQ(FlagsFileWords(), (std::vector<uint16_t>{0, 0}));
}

TEST_F(PacketModelTest, ReadMarksSurviveReopening) {
  auto packet = OpenFake({{"1", "A", "A", {{"Joe User"}, {"All"}, {"All"}}}});
  ASSERT_TRUE(packet->SelectArea("1"));
  packet->SetMessageFlags(2, kMsgRead | kMarkSave);
  packet->SetMessageFlags(1, kMsgPersonal | kMsgRead | kMsgReplied);
  packet->Close();
  packet.reset();

  packet = Reopen();
  EXPECT_EQ(packet->selects, 0);  // the existing flags file is used as it is
  ASSERT_TRUE(packet->SelectArea("1"));
  EXPECT_EQ(packet->GetMessageFlags(1), kMsgPersonal | kMsgRead | kMsgReplied);
  EXPECT_EQ(packet->GetMessageFlags(2), kMsgRead | kMarkSave);
  EXPECT_EQ(packet->GetMessageFlags(3), 0);
  EXPECT_EQ(packet->GetUnreadCount("1"), 1u);
}

TEST_F(PacketModelTest, FlagsFileThatCannotBeCreatedFailsTheOpen) {
  WriteFakePacket(dir_.dir(), {{"1", "A", "A", Messages(2)}});
  std::filesystem::create_directory(FlagsPath());
  FakePacket packet;
  EXPECT_EQ(packet.Open(Prefix()), kOpenCannotCreate);
  packet.Close();
  packet.Close();  // a second Close does nothing
  EXPECT_FALSE(packet.PacketIsOpen());
}

TEST_F(PacketModelTest, SelectingAnAreaWithoutMessagesKeepsTheCurrentArea) {
  auto packet = OpenFake({{"1", "A", "A", Messages(2)}, {"2", "B", "B", {}}, {"3", "C", "C", Messages(3)}});
  EXPECT_FALSE(packet->SelectArea("2"));  // nothing selected yet, and still nothing
  EXPECT_EQ(packet->selection.currentIndex, 0u);
  ASSERT_TRUE(packet->SelectArea("3"));
  EXPECT_EQ(packet->selection.currentIndex, 2u);
  EXPECT_EQ(packet->selection.firstMessage, 2u);
  EXPECT_FALSE(packet->SelectArea("2"));
  EXPECT_FALSE(packet->SelectArea("9"));
  EXPECT_EQ(packet->selection.currentIndex, 2u);
  EXPECT_EQ(packet->selection.firstMessage, 2u);
  EXPECT_EQ(packet->GetMessageCount("2"), 0u);
  EXPECT_EQ(packet->GetPersonalCount("2"), 0u);
  EXPECT_EQ(packet->GetUnreadCount("2"), 0u);
}

TEST_F(PacketModelTest, ReplyPrefixIsStrippedOnlyWhenWanted) {
  struct Case {
    const char* subject;
    const char* stripped;
  };
  const Case cases[] = {{"RE: test", "test"}, {"Re:test", "test"},   {"rE: test", "test"}, {"RE", "RE"},
                        {"Reply", "Reply"},   {"RE:  two", " two"}, {"re:", ""},          {"", ""}};
  std::vector<FakeMessage> messages;
  for (const Case& c : cases) messages.push_back({"All", c.subject});

  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "strip on" : "strip off");
    SetPreferences(on ? 0x1145 : 0x0145);
    auto packet = OpenFake({{"1", "A", "A", messages}});
    ASSERT_TRUE(packet->SelectArea("1"));
    for (size_t i = 0; i < std::size(cases); ++i) {
      const std::string expected = on ? cases[i].stripped : cases[i].subject;
      ASSERT_TRUE(packet->SelectMessage(uint32_t(i + 1)));
      EXPECT_EQ(FieldText(CurrentHeader().subject), expected) << cases[i].subject;
      SetFieldText(CurrentHeader().subject, cases[i].subject);
      EXPECT_EQ(std::string(packet->GetMessageSubject(uint32_t(i + 1))), expected) << cases[i].subject;
    }
    packet->Close();
    std::filesystem::remove(FlagsPath());
  }
}

TEST_F(PacketModelTest, SelectMessageEmptiesTheReplyId) {
  auto packet = OpenFake({{"1", "A", "A", Messages(1)}});
  SetFieldText(packet->message.replyId, "1:2/3 12345678");
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(FieldText(packet->message.replyId), "");
}

TEST_F(PacketModelTest, UnreadCountCountsWordsWithoutTheReadBit) {
  auto packet = OpenFake({{"1", "A", "A", Messages(2)}, {"2", "B", "B", Messages(3)}});
  ASSERT_TRUE(packet->SelectArea("2"));
  packet->SetMessageFlags(1, 0x0001);
  packet->SetMessageFlags(2, 0x0000);
  packet->SetMessageFlags(3, 0x0004);
  EXPECT_EQ(packet->GetUnreadCount("2"), 2u);
  EXPECT_EQ(packet->GetUnreadCount("1"), 2u);
  EXPECT_EQ(packet->selection.currentIndex, 1u);  // counting selects the area

  // A flags file cut short: the words that are not there are not counted.
  packet->Close();
  platform::TruncateFile(FlagsPath(), 4 * 2);
  packet = Reopen();
  EXPECT_EQ(packet->GetUnreadCount("2"), 1u);
  ASSERT_TRUE(packet->SelectArea("2"));
  EXPECT_EQ(packet->GetMessageFlags(3), 0);
}

TEST_F(PacketModelTest, AreaLookupsCompareExactly) {
  auto packet = OpenFake({{"10", "FIDO_SYSOP", "Sysops", Messages(1)},
                          {"20", "Local", "Local chat", {}},
                          {"30", "fido_sysop", "Other sysops", Messages(1)}});
  EXPECT_EQ(packet->FindAreaByTag("FIDO_SYSOP"), 1u);
  EXPECT_EQ(packet->FindAreaByTag("fido_sysop"), 3u);
  EXPECT_EQ(packet->FindAreaByTag("Fido_Sysop"), 0u);
  EXPECT_EQ(packet->FindAreaByTag("LOCAL"), 0u);
  EXPECT_EQ(packet->FindAreaByTitle("Local chat"), 2u);
  EXPECT_EQ(packet->FindAreaByTitle("local chat"), 0u);
  EXPECT_EQ(packet->FindAreaByNumber("30"), 3u);
  EXPECT_EQ(packet->FindAreaIndex("30"), 2u);
  EXPECT_EQ(packet->FindAreaIndex("20"), 0u);
  EXPECT_EQ(packet->FindAreaIndex("3"), 0u);
  EXPECT_EQ(packet->FindAreaIndex("300"), 0u);
  EXPECT_EQ(packet->FindAreaIndex("1000000"), 0u);
  EXPECT_EQ(packet->GetAreaTag(3), "fido_sysop");
  EXPECT_EQ(packet->GetAreaTitle(2), "Local chat");
  EXPECT_EQ(packet->GetAreaTag(4), "");  // past the last area: an empty record, never a read outside
  EXPECT_EQ(packet->GetAreaTag(0), "");
}

TEST_F(PacketModelTest, AreaAttributesFollowTheAreaFlags) {
  struct Case {
    uint16_t flags;
    uint8_t network;
    uint16_t attributes;
  };
  const Case cases[] = {
      {kAreaActive | kAreaPostAllowed, 0, 0},
      {kAreaActive, 0, kAttrReadOnly},
      {kAreaPostAllowed | kAreaAlias | kAreaAnyName, 0, kAttrAlias | kAttrAnyName},
      {kAreaPostAllowed | kAreaNetworked | kAreaNetmail, 1, kAttrNetworked | kAttrNetmail | kAttrInternet},
      {kAreaPostAllowed | kAreaNoPrivate | kAreaNoPublic | kAreaNoTaglines, 0,
       kAttrNoPrivate | kAttrPrivateOnly | kAttrNoTaglines},
  };
  std::vector<FakeArea> areas;
  for (size_t i = 0; i < std::size(cases); ++i)
    areas.push_back({std::to_string(i), "T" + std::to_string(i), "", {}, cases[i].flags});
  WriteFakePacket(dir_.dir(), areas);
  // The network type byte is not written by the builder above; set it in the file.
  {
    platform::File f(dir_.dir() + "FAKE.ARE", "r+b");
    for (size_t i = 0; i < std::size(cases); ++i) {
      ASSERT_TRUE(f.Seek(int64_t(i * sizeof(AreaRecord) + offsetof(AreaRecord, networkType))));
      ASSERT_TRUE(f.Write(&cases[i].network, 1));
    }
  }
  auto packet = Reopen();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(packet->GetAreaAttributes(uint32_t(i + 1)), cases[i].attributes) << i;
    EXPECT_EQ(packet->IsAreaActive(uint32_t(i + 1)), (cases[i].flags & kAreaActive) != 0) << i;
  }
}

TEST_F(PacketModelTest, RemovingFlagWordsMovesTheLaterOnesDown) {
  auto packet = OpenFake({{"1", "A", "A", Messages(3)}, {"2", "B", "B", Messages(3)}});
  ASSERT_TRUE(packet->SelectArea("1"));
  for (uint32_t n = 1; n <= 3; ++n) packet->SetMessageFlags(n, uint16_t(0x10 + n));
  ASSERT_TRUE(packet->SelectArea("2"));
  for (uint32_t n = 1; n <= 3; ++n) packet->SetMessageFlags(n, uint16_t(0x20 + n));
  EXPECT_EQ(packet->GetMessageFlags(1), 0x21);  // now in the window

  ASSERT_TRUE(packet->SelectArea("1"));
  packet->RemoveMessageFlags(1);
  EXPECT_EQ(FlagsFileWords(), (std::vector<uint16_t>{0x12, 0x13, 0x21, 0x22, 0x23}));
  ASSERT_TRUE(packet->SelectArea("2"));
  packet->selection.firstMessage = 2;  // the purge moves the next area's start down by itself
  EXPECT_EQ(packet->GetMessageFlags(1), 0x21);

  packet->RemoveMessageFlags(3);  // the last word: nothing to move, the file still shrinks
  EXPECT_EQ(FlagsFileWords(), (std::vector<uint16_t>{0x12, 0x13, 0x21, 0x22}));
  packet->RemoveMessageFlags(7);  // past the end: nothing happens
  EXPECT_EQ(FlagsFileWords().size(), 4u);
}

TEST_F(PacketModelTest, RemovingARangeNeverShortensOverBytesThatDidNotMove) {
  const std::string path = dir_.file("range.bin");
  const std::string bytes = "0123456789";
  WriteRecords(path, bytes.data(), bytes.size());
  {
    platform::File readOnly(path, "rb");
    EXPECT_FALSE(RemoveFileRange(readOnly, 2, 3));  // the move cannot write
  }
  EXPECT_EQ(platform::FileSize(path), 10);
  platform::File f(path, "r+b");
  EXPECT_FALSE(RemoveFileRange(f, 8, 3));  // reaches past the end
  EXPECT_TRUE(RemoveFileRange(f, 2, 3));
  EXPECT_TRUE(RemoveFileRange(f, 5, 2));
  f.Close();
  platform::File check(path, "rb");
  char out[16] = {};
  EXPECT_EQ(check.Read(out, sizeof out), 5u);
  EXPECT_EQ(std::string(out), "01567");
}

TEST_F(PacketModelTest, IndexRecordsAreRewrittenAndDeletedInPlace) {
  auto packet = OpenFake({{"1", "A", "A", Messages(1)}, {"2", "B", "B", Messages(2)}, {"3", "C", "C", Messages(3)}});
  ASSERT_TRUE(packet->SelectArea("2"));
  EXPECT_EQ(packet->GetMessageCount("2"), 2u);

  AreaIndexRecord changed = *packet->GetIndexRecord(2);
  changed.messageCount = 1;
  changed.personalCount = 1;
  packet->RewriteIndexRecord(2, changed);
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);  // the window holds the new record
  EXPECT_EQ(packet->GetPersonalCount("2"), 1u);
  packet->RewriteIndexRecord(4, changed);  // beyond the index: ignored
  EXPECT_EQ(platform::FileSize(dir_.dir() + "FAKE.IDX"), 3 * 14);

  packet->DeleteIndexRecord(1);
  EXPECT_EQ(platform::FileSize(dir_.dir() + "FAKE.IDX"), 2 * 14);
  EXPECT_EQ(packet->selection.currentIndex, 0u);
  EXPECT_EQ(FieldText(packet->IndexWindowState().lastKey), "");
  EXPECT_EQ(packet->IndexWindowState().count, 3u);  // the caller adjusts it
  packet->IndexRecordsRemoved(1);
  EXPECT_EQ(packet->FindAreaIndex("2"), 1u);
  EXPECT_EQ(packet->FindAreaIndex("1"), 0u);
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);  // the rewritten record moved down with the file
  EXPECT_EQ(packet->GetMessageCount("3"), 3u);

  packet->Close();
  packet = Reopen();
  EXPECT_EQ(packet->IndexWindowState().count, 2u);
}

TEST_F(PacketModelTest, WindowsRefillAcrossManyAreasAndMessages) {
  // 300 areas, every fifth without messages, 1000 messages in all.
  std::vector<FakeArea> areas;
  int messages = 0;
  for (int a = 1; a <= 300; ++a) {
    FakeArea area{std::to_string(a * 3), "TAG" + std::to_string(a), "Title " + std::to_string(a), {}};
    if (a % 5 != 0) {
      const int count = a <= 50 ? 5 : 4;
      for (int i = 0; i < count; ++i) area.messages.push_back({(messages + i) % 97 == 0 ? "Joe User" : "All"});
      messages += count;
    }
    areas.push_back(area);
  }
  ASSERT_EQ(messages, 1000);
  auto packet = OpenFake(areas);
  EXPECT_EQ(packet->facts.areaCount, 300u);
  EXPECT_EQ(packet->IndexWindowState().count, 240u);

  // Backwards and then forwards, so every window is refilled from both sides.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 300; ++i) {
      const int a = pass == 0 ? 300 - i : i + 1;
      ASSERT_EQ(packet->GetAreaTag(uint32_t(a)), "TAG" + std::to_string(a));
      ASSERT_EQ(packet->GetArea(uint32_t(a))->areaNumber, std::to_string(a * 3));
    }
  EXPECT_LE(packet->AreaWindowState().cache.size(), 32u);
  EXPECT_LE(packet->AreaWindowState().last - packet->AreaWindowState().first + 1, 32u);

  // Every message gets a word of its own, written in one direction and read in the other.
  uint32_t global = 0;
  for (int a = 300; a >= 1; --a) {
    const std::string number = std::to_string(a * 3);
    const uint32_t count = packet->GetMessageCount(number.c_str());
    ASSERT_EQ(count, a % 5 == 0 ? 0u : a <= 50 ? 5u : 4u) << a;
    if (count == 0) {
      EXPECT_FALSE(packet->SelectArea(number.c_str()));
      continue;
    }
    ASSERT_TRUE(packet->SelectArea(number.c_str()));
    for (uint32_t n = 1; n <= count; ++n)
      packet->SetMessageFlags(n, uint16_t((packet->selection.firstMessage + n) << 1));
  }
  for (int a = 1; a <= 300; ++a) {
    const std::string number = std::to_string(a * 3);
    if (!packet->SelectArea(number.c_str())) continue;
    EXPECT_EQ(packet->selection.firstMessage, global);
    const uint32_t count = packet->GetMessageCount(number.c_str());
    for (uint32_t n = 1; n <= count; ++n) {
      ++global;
      ASSERT_EQ(packet->GetMessageFlags(n), uint16_t(global << 1)) << a << " " << n;
    }
  }
  EXPECT_EQ(global, 1000u);
  EXPECT_EQ(packet->IndexWindowState().cache.size(), 128u);
  EXPECT_EQ(packet->FlagWindowState().cache.size(), 256u);
  EXPECT_LE(packet->IndexWindowState().last - packet->IndexWindowState().first + 1, 128u);
  EXPECT_LE(packet->FlagWindowState().last - packet->FlagWindowState().first + 1, 256u);
  EXPECT_EQ(FlagsFileWords().size(), 1000u);
}

TEST_F(PacketModelTest, PersonalFlagsLandAtTheirGlobalNumbers) {
  std::vector<FakeArea> areas;
  for (int a = 1; a <= 40; ++a) {
    FakeArea area{std::to_string(a), "T", "T", {}};
    for (int i = 0; i < 25; ++i) area.messages.push_back({i == a % 25 ? "joe USER" : "All"});
    areas.push_back(area);
  }
  auto packet = OpenFake(areas);
  const std::vector<uint16_t> words = FlagsFileWords();
  ASSERT_EQ(words.size(), 1000u);
  for (int a = 1; a <= 40; ++a)
    for (int i = 0; i < 25; ++i)
      ASSERT_EQ(words[size_t((a - 1) * 25 + i)], i == a % 25 ? kMsgPersonal : 0) << a << " " << i;
}

TEST_F(PacketModelTest, TextWidthComesFromTheMarginsAndTheScreen) {
  struct Case {
    uint8_t left, right;
    int columns;
    uint32_t width;
  };
  const Case cases[] = {{0, 0, 80, 79}, {1, 0, 80, 79}, {5, 70, 80, 66}, {5, 100, 80, 75}, {1, 79, 80, 79},
                        {1, 80, 80, 79}, {2, 0, 132, 130}};
  WriteFakePacket(dir_.dir(), {{"1", "A", "A", Messages(1)}});
  for (const Case& c : cases) {
    config::Cfg().leftMargin = c.left;
    config::Cfg().rightMargin = c.right;
    TextOptions().screenColumns = c.columns;
    FakePacket packet;
    ASSERT_EQ(packet.Open(Prefix()), kOpenOk);
    EXPECT_EQ(packet.message.textWidth, c.width) << int(c.left) << " " << int(c.right) << " " << c.columns;
    EXPECT_EQ(config::Cfg().leftMargin, c.left ? c.left : 1);
  }
}

TEST_F(PacketModelTest, OmenPacketsTakeTheirPreferencesByBoardId) {
  formats::UsePacketFormat(kOmen);
  PacketState().omenId = "XY";
  auto packet = OpenFake({{"1", "A", "A", Messages(1)}});
  EXPECT_EQ(PacketState().packetBaseName, "XY");
  EXPECT_EQ(packet->facts.canRequestFiles, 0);
}

TEST_F(PacketModelTest, BaseOperationsOfALaterFormatDoNothing) {
  auto packet = OpenFake({{"1", "A", "A", Messages(1)}});
  EXPECT_FALSE(packet->SaveInfo(dir_.file("x.inf")));
  EXPECT_FALSE(packet->ReadReply(1));
  EXPECT_FALSE(packet->WriteAnsiFile().has_value());
  EXPECT_EQ(packet->GetMessageNumber(1), 0u);
  EXPECT_EQ(packet->GetMessageFrom(1), nullptr);
  EXPECT_EQ(packet->GetMessageTo(1), nullptr);
  EXPECT_TRUE(packet->PacketIsOpen());
  packet->Close();
  EXPECT_FALSE(packet->PacketIsOpen());
  EXPECT_TRUE(packet->FlagWindowState().cache.empty());
  EXPECT_TRUE(packet->IndexWindowState().cache.empty());
  EXPECT_TRUE(packet->TextWindowState().textBuffer.empty());
}

}  // namespace
