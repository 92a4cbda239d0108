// The index files of a QWK packet: built from MESSAGES.DAT when the board sent none (one per conference
// with messages, byte for byte what a board writes), always when the settings say so, and for the
// conferences a board left without one; a packet read through built index files reads the same as
// through the board's own.
#include <algorithm>
#include <filesystem>

#include "formats/qwk/conferenceset.h"
#include "tests/support/qwk_fixture.h"

namespace {

using builders::QwkNdxForm;
using testsupport::QwkMsg;
using testsupport::QwkTest;
using testsupport::ReadBytes;
using testsupport::SampleQwkPacket;
using testsupport::WriteBytes;

class QwkIndexTest : public QwkTest {
 protected:
  // The names of the work directory's index files, lower-cased, sorted.
  std::vector<std::string> IndexFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (name.size() > 4 && name.substr(name.size() - 4) == ".ndx") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Ndx(const std::string& lowerName) {
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
      std::string name = entry.path().filename().string();
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (lower == lowerName) return ReadBytes(entry.path().string());
    }
    return "<missing>";
  }

  // Every message of every area as the reader sees it: header fields and the text range.
  std::vector<std::string> Everything() {
    std::vector<std::string> seen;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = AreaNumber(a);
      if (!packet->SelectArea(number.c_str())) continue;
      const uint32_t count = packet->GetMessageCount(number.c_str());
      for (uint32_t n = 1; n <= count; ++n) {
        packet->SelectMessage(n);
        const model::MessageHeader& h = model::CurrentHeader();
        seen.push_back(number + "/" + std::to_string(uint32_t(h.number)) + " " + h.from + " > " + h.to + ": " +
                       h.subject + " @" + std::to_string(packet->selection.textOffset) + "+" +
                       std::to_string(packet->selection.textLength) + " flags " +
                       std::to_string(packet->GetMessageFlags(n)));
      }
    }
    return seen;
  }
};

TEST_F(QwkIndexTest, PacketWithoutIndexFilesGetsOnePerConferenceWithMessages) {
  builders::QwkPacket board = SampleQwkPacket();
  board.lowerCaseNames = true;
  builders::WriteQwkPacket(board, work);
  const std::vector<std::string> boardFiles = IndexFiles();
  std::vector<std::string> boardBytes;
  for (const std::string& name : boardFiles) boardBytes.push_back(Ndx(name));
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  const std::vector<std::string> withBoards = Everything();
  Reopen();

  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  builders::QwkPacket bare = SampleQwkPacket();
  bare.ndxForm = QwkNdxForm::kNone;
  ASSERT_EQ(Open(bare), model::kOpenOk);
  EXPECT_EQ(IndexFiles(), (std::vector<std::string>{"000.ndx", "002.ndx", "1000.ndx"}));
  EXPECT_EQ(IndexFiles(), boardFiles);
  for (size_t i = 0; i < boardFiles.size(); ++i) EXPECT_EQ(Ndx(boardFiles[i]), boardBytes[i]) << boardFiles[i];
  EXPECT_EQ(Everything(), withBoards);
  EXPECT_EQ(withBoards.size(), 6u);
}

TEST_F(QwkIndexTest, OutOfOrderMessagesAreIndexedInTheirConferencesInFileOrder) {
  builders::QwkPacket p = SampleQwkPacket();
  p.ndxForm = QwkNdxForm::kNone;
  // 1000, 0, 1000, 0, 2, 0
  p.messages = {p.messages[4], p.messages[0], p.messages[5], p.messages[1], p.messages[3], p.messages[2]};
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(IndexFiles(), (std::vector<std::string>{"000.ndx", "002.ndx", "1000.ndx"}));
  const uint32_t faqBlocks = 1 + uint32_t((p.messages[0].text.size() + 127) / 128);
  EXPECT_EQ(Ndx("1000.ndx"), builders::QwkNdxEntry(2, 1000) + builders::QwkNdxEntry(2 + faqBlocks + 2, 1000));
  ASSERT_TRUE(packet->SelectArea("0"));
  EXPECT_EQ(packet->GetMessageCount("0"), 3u);
  EXPECT_STREQ(packet->GetMessageFrom(1), "MARTA LINDQVIST");
  EXPECT_STREQ(packet->GetMessageFrom(3), "ANNA VIRTANEN");
}

TEST_F(QwkIndexTest, AlwaysCreatingIndexesReplacesTheBoards) {
  builders::QwkPacket p = SampleQwkPacket();
  p.personalNdx = true;
  builders::WriteQwkPacket(p, work);
  // A board's index that points at the wrong messages.
  WriteBytes(work + "000.NDX", builders::QwkNdxEntry(2, 0));
  config::Cfg().packetFlags = config::kAlwaysCreateQwkIndexes;
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  EXPECT_EQ(IndexFiles(), (std::vector<std::string>{"000.ndx", "002.ndx", "1000.ndx"}));
  EXPECT_EQ(packet->GetMessageCount("0"), 3u);
  Reopen();

  // Without the setting the board's index stands.
  config::Cfg().packetFlags = 0;
  builders::WriteQwkPacket(p, work);
  std::filesystem::remove(work + "000.ndx");
  WriteBytes(work + "000.NDX", builders::QwkNdxEntry(2, 0));
  std::filesystem::remove(work + "MYQWK.xti");
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  EXPECT_EQ(packet->GetMessageCount("0"), 1u);
}

TEST_F(QwkIndexTest, ConferencesTheBoardLeftWithoutAnIndexGetOne) {
  // Mail only in PERSONAL.NDX, as a shell door writes it: conference 2 has no index file of its own.
  builders::QwkPacket p = SampleQwkPacket();
  p.personalNdx = true;
  builders::WriteQwkPacket(p, work);
  std::filesystem::remove(work + "002.NDX");
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  EXPECT_EQ(IndexFiles(), (std::vector<std::string>{"000.ndx", "002.ndx", "1000.ndx", "personal.ndx"}));
  EXPECT_EQ(Ndx("002.ndx"), builders::QwkNdxEntry(2 + 2 + 2 + 2, 2));
  EXPECT_EQ(packet->GetMessageCount("2"), 1u);
  EXPECT_EQ(packet->GetPersonalCount("2"), 1u);

  // Opening again finds it and adds nothing.
  Reopen();
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  EXPECT_EQ(Ndx("002.ndx"), builders::QwkNdxEntry(8, 2));
}

TEST_F(QwkIndexTest, IndexFilesOfLongsReadLikeTheBoards) {
  ASSERT_EQ(Open(SampleQwkPacket()), model::kOpenOk);
  const std::vector<std::string> mbf = Everything();
  Reopen();
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  builders::QwkPacket p = SampleQwkPacket();
  p.ndxForm = QwkNdxForm::kLong;
  ASSERT_EQ(Open(p), model::kOpenOk);
  EXPECT_EQ(Everything(), mbf);
}

TEST_F(QwkIndexTest, ConferenceByteOfTheEntriesIsNotTrusted) {
  // Entries whose conference byte is 0 (as some boards write it) in conference 1000's index.
  builders::QwkPacket p = SampleQwkPacket();
  builders::WriteQwkPacket(p, work);
  const std::string ndx = ReadBytes(work + "1000.NDX");
  std::string zeroed = ndx;
  for (size_t i = 4; i < zeroed.size(); i += 5) zeroed[i] = 0;
  WriteBytes(work + "1000.NDX", zeroed);
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1000"));
  EXPECT_EQ(packet->GetMessageCount("1000"), 2u);
  EXPECT_STREQ(packet->GetMessageFrom(1), "PETER HOLM");
  EXPECT_EQ(IndexFiles(), (std::vector<std::string>{"000.ndx", "002.ndx", "1000.ndx"}));
}

TEST(ConferenceSetTest, VisitsEachConferenceOnceLowestFirstUpToTheLastNumber) {
  formats::qwk::ConferenceSet set;
  for (uint32_t c : {65535u, 8u, 0u, 7u, 1000u, 8u}) set.Add(c);
  std::vector<uint32_t> seen;
  set.ForEach([&](uint32_t c) { seen.push_back(c); });
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 7, 8, 1000, 65535}));
}

}  // namespace
