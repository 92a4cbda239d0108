// The demo's QWK packet, as makedemo writes it, unpacks with the real unzip and opens.
#include <filesystem>

#include "model/textoptions.h"
#include "platform/process.h"
#include "tests/support/qwk_fixture.h"

namespace {

using testsupport::QwkTest;

class QwkDemoTest : public QwkTest {
 protected:
  int OpenDemoPacket() {
    const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
    if (!std::filesystem::exists(makedemo)) return -1;
    const std::string download = tmp.dir() + "download";
    if (platform::RunArgv({makedemo, download}, true) != 0) return -2;
    if (platform::RunArgv({"unzip", "-q", "-o", "-j", download + "/MYQWK.QWK", "-d", work}, true) != 0) return -3;
    return OpenPrefix(work + "MYQWK.");
  }
};

TEST_F(QwkDemoTest, MyQwkPacketHasItsConferencesMailAndLongSubject) {
  model::TextOptions().screenColumns = 80;
  model::TextOptions().showHiddenLines = false;
  const int result = OpenDemoPacket();
  if (result == -1) GTEST_SKIP() << "makedemo is not built";
  ASSERT_EQ(result, model::kOpenOk);
  EXPECT_STREQ(packet->facts.systemName, "Harbour Light BBS");
  EXPECT_STREQ(packet->facts.sysopName, "Kaisa Nieminen");
  EXPECT_STREQ(packet->facts.userName, "DEMO USER");
  EXPECT_EQ(model::PacketState().packetBaseName, "MYQWK");
  EXPECT_STREQ(qwk().controlName, "MYQWK");
  EXPECT_EQ(packet->facts.canConfigureOffline, 1);
  EXPECT_EQ(packet->facts.mixedCase, 0);
  EXPECT_EQ(packet->facts.areaCount, 5u);
  uint32_t total = 0, personal = 0;
  for (const char* area : {"0", "2", "7", "1001", "1002"}) {
    total += packet->GetMessageCount(area);
    personal += packet->GetPersonalCount(area);
  }
  EXPECT_EQ(total, 8u);
  EXPECT_EQ(personal, 3u);
  EXPECT_EQ(packet->GetMessageCount("7"), 0u);
  EXPECT_EQ(packet->facts.bulletinNames, (std::vector<std::string>{"HELLO", "NEWS", "BLT-0.1"}));

  // The comparison: a subject longer than the header holds, and a text over many blocks.
  ASSERT_TRUE(packet->SelectArea("1001"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_STREQ(model::CurrentHeader().subject, "Offline readers compared:");
  EXPECT_GT(packet->selection.textLength, 5u * 128);  // many blocks
  ASSERT_TRUE(packet->LoadText());
  EXPECT_STREQ(model::CurrentHeader().subject, "Offline readers compared: QWK, Blue Wave and SOUP");
  char line[256];
  EXPECT_STREQ(packet->GetTextLine(line, 1),
               "Every few months someone asks which packet format to use, so here is a short");
  EXPECT_STREQ(packet->GetTextLine(line, packet->message.lineCount), "--- HarbourMail 1.2");
}

}  // namespace
