// What opening a QWK packet leaves in the work directory: the .NDX files it builds, the area index with its
// counts and the flags file, byte for byte as the reading of one header at a time made them, on packets
// whose conferences are interleaved, partly indexed by the board, listed or not, whose headers carry a
// damaged block count, and whose index entries point into a text, past the end or at the packet notice.
#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/support/qwk_fixture.h"

namespace {

using builders::QwkNdxForm;
using testsupport::QwkMsg;
using testsupport::QwkTest;
using testsupport::ReadBytes;

// FNV-1a, so that whole files compare in a line.
std::string Digest(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

// A text whose second block holds the user's name where a header holds the addressee.
std::string TextWithNameInSecondBlock() {
  std::string text(128, 'x');
  text += std::string(21, 'y') + "demo user" + std::string(16, ' ') + std::string(82, 'z') + "\n";
  return text;
}

// Conferences 0, 2, 7 and 300 interleaved; 7 is not in CONTROL.DAT (it still gets an area, so its personal
// mail is flagged), 5 is listed without messages. The user gets mail in upper and lower case, the alias once; one header's block count is damaged, so that
// the walk goes on block by block through its text; one text holds the user's name at the addressee's
// place of its second block.
builders::QwkPacket InterleavedPacket() {
  builders::QwkPacket p;
  p.bbsId = "MYQWK";
  p.userName = "DEMO USER";
  p.conferences = {{0, "Main"}, {2, "Mail"}, {5, "Empty"}, {300, "Three hundred"}};
  const uint16_t order[] = {0, 2, 0, 300, 7, 2, 0, 300, 300, 2, 7, 0, 2, 300, 0};
  int n = 0;
  for (uint16_t c : order) {
    ++n;
    const char* to = n % 4 == 0 ? "DEMO USER" : n % 5 == 0 ? "demo user" : n == 7 ? "Olli" : "ALL";
    std::string text = "Message " + std::to_string(n) + "\n";
    if (n == 9) text = TextWithNameInSecondBlock();
    for (int k = 0; k < n % 3; ++k) text += std::string(150, char('a' + k)) + "\n";
    p.messages.push_back(QwkMsg(c, "SENDER " + std::to_string(n), to, "Subject " + std::to_string(n), text));
  }
  p.messages[5].blockCountField = "x";
  p.ndxForm = QwkNdxForm::kNone;
  return p;
}

class QwkOpeningFilesTest : public QwkTest {
 protected:
  // Every .ndx (names lower-cased), the .mix and the .xti, each as a digest.
  std::map<std::string, std::string> Results() {
    std::map<std::string, std::string> results;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
      if (ext == ".ndx" || ext == ".mix" || ext == ".xti") results[name] = Digest(ReadBytes(entry.path().string()));
    }
    return results;
  }
  void UseAlias(const char* alias) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    platform::SetFieldText(r.aliasName, alias);
    ASSERT_TRUE(config::SavePreferences(1, "", "", r));
    config::ResetPreferences();
  }
  // The header blocks of the packet's messages, in MESSAGES.DAT order.
  static std::vector<uint32_t> HeaderBlocks(const builders::QwkPacket& p) {
    std::vector<uint32_t> blocks;
    uint32_t block = 2;
    for (size_t i = 0; i < p.messages.size(); ++i) {
      blocks.push_back(block);
      block += uint32_t(builders::QwkMessageBlocks(p.messages[i], uint32_t(i + 1)).size() / 128);
    }
    return blocks;
  }
};

TEST_F(QwkOpeningFilesTest, BuiltIndexFilesCountsAndFlagsAreAsBefore) {
  UseAlias("Olli");
  ASSERT_EQ(Open(InterleavedPacket()), model::kOpenOk);
  const std::map<std::string, std::string> expected = {
      {"000.ndx", "25:1520aab7d747995a"}, {"002.ndx", "15:eb8d42411849df8d"}, {"007.ndx", "10:67ca319b6450de8f"},
      {"300.ndx", "20:6b324d4609e8d513"}, {"myqwk.mix", "56:f7707cc98c1eb9bb"}, {"myqwk.xti", "28:2b3859bb10358f57"}};
  EXPECT_EQ(Results(), expected);
  // Conference 7's first message (the ninth in index order) is to "demo user", its second to "ALL".
  const std::string flags = ReadBytes(work + "MYQWK.xti");
  ASSERT_EQ(flags.size(), 28u);
  EXPECT_TRUE(uint8_t(flags[8 * 2]) & model::kMsgPersonal);
  EXPECT_FALSE(uint8_t(flags[9 * 2]) & model::kMsgPersonal);
}

// The board indexed 0 and 7 (with entries into a text, past the end, at block 1 and 0); 2 and 300 are
// built.
TEST_F(QwkOpeningFilesTest, BoardIndexesWithStrayEntriesAndBuiltOnesAreAsBefore) {
  const builders::QwkPacket p = InterleavedPacket();
  const std::vector<uint32_t> blocks = HeaderBlocks(p);
  builders::WriteQwkPacket(p, work);
  std::vector<uint32_t> main, seven;
  for (size_t i = 0; i < p.messages.size(); ++i) {
    if (p.messages[i].conference == 0) main.push_back(blocks[i]);
    if (p.messages[i].conference == 7) seven.push_back(blocks[i]);
  }
  main.push_back(blocks[8] + 2);  // the second block of message 9's text, which holds the user's name
  main.push_back(100000);         // past the end
  seven.push_back(1);             // the packet notice
  seven.push_back(0);
  ASSERT_TRUE(builders::WriteQwkNdx(Work("000.NDX"), main, 0, QwkNdxForm::kMbf));
  ASSERT_TRUE(builders::WriteQwkNdx(Work("007.NDX"), seven, 7, QwkNdxForm::kLong));
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  const std::map<std::string, std::string> expected = {
      {"000.ndx", "35:a541b76480d5cc79"}, {"002.ndx", "15:eb8d42411849df8d"}, {"007.ndx", "20:2099421415cb37a6"},
      {"300.ndx", "20:6b324d4609e8d513"}, {"myqwk.mix", "56:af1de86857246a4b"}, {"myqwk.xti", "36:dbe528562d75ff33"}};
  EXPECT_EQ(Results(), expected);
}

// Every listed conference has the board's index: nothing is built, and the conference the list leaves out
// keeps having none; opened again, the flags file stays as the reader left it and the area index is the
// same.
TEST_F(QwkOpeningFilesTest, BoardIndexesOnlyAndOpeningAgainAreAsBefore) {
  builders::QwkPacket p = InterleavedPacket();
  p.ndxForm = QwkNdxForm::kMbf;
  p.conferences.erase(p.conferences.begin() + 2);  // no conference without messages
  p.messages.erase(std::remove_if(p.messages.begin(), p.messages.end(),
                                  [](const builders::QwkMessage& m) { return m.conference == 7; }),
                   p.messages.end());
  p.messages.push_back(QwkMsg(7, "SENDER", "DEMO USER", "Unlisted", "Not in the list.\n"));
  ASSERT_EQ(Open(p), model::kOpenOk);
  std::filesystem::remove(Work("007.NDX"));
  Reopen();
  std::filesystem::remove(Work("MYQWK.xti"));
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  const std::map<std::string, std::string> expected = {
      {"000.ndx", "25:b456a2bc87facd33"}, {"002.ndx", "20:fcd0a8590360bb8b"}, {"300.ndx", "20:1dca05cf37f26833"},
      {"myqwk.mix", "42:febe52e27d2483b2"}, {"myqwk.xti", "26:65f7820b322525df"}};
  EXPECT_EQ(Results(), expected);
  ASSERT_TRUE(packet->SelectArea("0"));
  packet->SetMessageFlags(1, model::kMsgRead);
  Reopen();
  ASSERT_EQ(OpenPrefix(work + "MYQWK."), model::kOpenOk);
  std::map<std::string, std::string> again = expected;
  again["myqwk.xti"] = "26:45104db11c989956";
  EXPECT_EQ(Results(), again);
}

// With "Create QWK indexes: Always" the board's files go and every conference is indexed anew.
TEST_F(QwkOpeningFilesTest, AlwaysBuiltIndexesAreAsBefore) {
  config::Cfg().packetFlags = uint16_t(config::Cfg().packetFlags | config::kAlwaysCreateQwkIndexes);
  builders::QwkPacket p = InterleavedPacket();
  p.ndxForm = QwkNdxForm::kLong;
  ASSERT_EQ(Open(p), model::kOpenOk);
  const std::map<std::string, std::string> expected = {
      {"000.ndx", "25:1520aab7d747995a"}, {"002.ndx", "15:eb8d42411849df8d"}, {"007.ndx", "10:67ca319b6450de8f"},
      {"300.ndx", "20:6b324d4609e8d513"}, {"myqwk.mix", "56:69d1cec7a2a9b68a"}, {"myqwk.xti", "28:611d382e18229ed3"}};
  EXPECT_EQ(Results(), expected);
}

}  // namespace
