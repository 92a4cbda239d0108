// JAM bases as real software leaves them, and damaged ones: the headers-only real base, index records
// pointing past the headers, wrong signatures and revisions, subfields and texts running past their ends.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/jam_fixture.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::string RealData(const std::string& name) {
  const char* env = std::getenv("COR_REALDATA");
  return (env ? std::string(env) + "/" : testsupport::SourcePath("../shared/realdata/")) + name;
}

class JamDamagedTest : public testsupport::JamTest {
 protected:
  // The sample base with bytes of a file replaced; opened as the one area.
  int OpenPatched(const char* extension, size_t at, const std::string& bytes) {
    const std::string path = Base("ECHO", testsupport::SampleEchoBase());
    std::string file = ReadBytes(path + extension);
    if (at + bytes.size() > file.size()) file.resize(at + bytes.size());
    file.replace(at, bytes.size(), bytes);
    WriteBytes(path + extension, file);
    builders::JamConfigFile config;
    config.areas = {Area("ECHO", 'E', 1)};
    return Open(config);
  }
  static std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
  // Every message of area 1 selected, its flags and fields read and its text loaded.
  void ReadEverything() {
    ASSERT_TRUE(packet->SelectArea("1"));
    const uint32_t count = packet->GetMessageCount("1");
    for (uint32_t n = 1; n <= count + 1; ++n) {
      if (packet->SelectMessage(n)) {
        packet->LoadText();
        packet->FreeText();
      }
      packet->GetMessageFlags(n);
      packet->GetMessageFrom(n);
      packet->GetMessageSubject(n);
    }
  }
};

TEST_F(JamDamagedTest, HeadersOnlyRealBaseListsItsHeaders) {
  const std::string base = RealData("jam-headers-only/BLOG-MTW");
  if (platform::FileSize(base + ".jhr") < 0) GTEST_SKIP() << "no real data";
  builders::JamConfigFile config;
  config.areas = {{"BLOG-MTW", base, 'E', 1}};
  ASSERT_EQ(Open(config), model::kOpenOk);
  EXPECT_EQ(packet->GetMessageCount("1"), 9151u);
  ASSERT_TRUE(packet->SelectArea("1"));
  ASSERT_TRUE(packet->SelectMessage(1));
  EXPECT_EQ(platform::FieldText(model::CurrentHeader().from), "Mithgol the Webmaster");
  EXPECT_EQ(platform::FieldText(model::CurrentHeader().to), "All");
  EXPECT_EQ(platform::FieldText(packet->message.replyId), "2:5063/88 45fb9778");
  // The texts are missing: the text is empty, nothing is read outside a file.
  EXPECT_EQ(uint32_t(model::CurrentHeader().textLength), 0u);
  packet->LoadText();
  packet->FreeText();
  uint32_t readable = 0, saved = 0;
  for (uint32_t n = 1; n <= 9151; ++n) {
    readable += packet->SelectMessage(n);
    saved += (packet->GetMessageFlags(n) & model::kMsgSaved) != 0;
  }
  EXPECT_EQ(readable, 9151u);
  // Its headers carry the tosser's "sent" bit, which is not the Saved flag.
  EXPECT_EQ(saved, 0u);
  EXPECT_EQ(std::string(packet->GetMessageFrom(9151)).empty(), false);
}

TEST_F(JamDamagedTest, DamagedBasesAreReadWithoutCrashing) {
  const std::string jhr = ReadBytes(Base("PROBE", testsupport::SampleEchoBase()) + ".jhr");
  uint32_t second;  // the second message's header offset
  std::memcpy(&second, ReadBytes(bases + "PROBE.jdx").data() + 12, 4);
  const struct {
    const char* what;
    const char* extension;
    size_t at;
    std::string bytes;
    uint32_t count;       // messages offered
    bool secondReadable;  // whether message 2 can be selected
  } cases[] = {
      {"index past the headers", ".jdx", 12, U32(0x7FFFFFF0), 2, true},
      {"wrong signature", ".jhr", second, "JAX", 3, false},
      {"wrong revision", ".jhr", second + 4, std::string("\x02\x00", 2), 3, false},
      {"subfield length past the header", ".jhr", second + 8, U32(0xFFFFFF00), 3, true},
      {"subfield data past the header", ".jhr", second + 76 + 4, U32(0xFFFFFFF0), 3, true},
      {"text past the end of the texts", ".jhr", second + 64, U32(0x00FFFFFF), 3, true},
      {"text offset past the end of the texts", ".jhr", second + 60, U32(0xFFFFFF00), 3, true},
      {"cut header file", ".jhr", jhr.size() - 10, "", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(OpenPatched(c.extension, c.at, c.bytes), model::kOpenOk);
    if (c.bytes.empty()) std::filesystem::resize_file(bases + "ECHO.jhr", c.at);
    ASSERT_EQ(Reopen(), model::kOpenOk);
    EXPECT_EQ(packet->GetMessageCount("1"), c.count);
    ReadEverything();
    ASSERT_TRUE(packet->SelectArea("1"));
    EXPECT_EQ(packet->SelectMessage(2), c.secondReadable);
  }
}

}  // namespace
