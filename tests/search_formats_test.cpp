// The whole-packet search over every format's sample packet: each word of every message's shown text
// finds that message, whichever way the format's texts are read.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "model/mailpacket.h"
#include "reader/search.h"
#include "reader/searchtext.h"
#include "tests/support/hippo_fixture.h"
#include "tests/support/jam_fixture.h"
#include "tests/support/omen_fixture.h"
#include "tests/support/qwk_fixture.h"
#include "tests/support/soup_fixture.h"

namespace {

using testsupport::HippoTest;
using testsupport::JamTest;
using testsupport::OmenTest;
using testsupport::QwkTest;
using testsupport::SoupTest;

// Every word of four letters or more in the shown text lines (not the hidden ones) of every message.
std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> ShownWords(model::MailPacket& packet) {
  std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> words;
  for (uint32_t area = 1; area <= packet.facts.areaCount; ++area) {
    const std::string number = platform::FieldText(packet.GetArea(area)->areaNumber);
    if (!packet.SelectArea(number.c_str())) continue;
    for (uint32_t m = 1; m <= packet.GetMessageCount(number.c_str()); ++m) {
      if (!packet.SelectMessage(m) || !packet.LoadText()) continue;
      char buffer[256];
      for (uint32_t n = 1; n <= packet.message.lineCount; ++n) {
        if (packet.GetLineKind(n) == model::kLineHidden) continue;
        const std::string line = packet.GetTextLine(buffer, n) ? buffer : "";
        std::string word;
        for (size_t i = 0; i <= line.size(); ++i) {
          if (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]))) {
            word += line[i];
            continue;
          }
          if (word.size() >= 4) words.push_back({word, {area, m}});
          word.clear();
        }
      }
      packet.FreeText();
    }
  }
  return words;
}

void ExpectEveryWordFindsItsMessage(std::unique_ptr<model::MailPacket>& opened) {
  model::CurrentPacket() = std::move(opened);
  model::MailPacket& packet = *model::CurrentPacket();
  const auto words = ShownWords(packet);
  EXPECT_FALSE(words.empty());
  for (const auto& [word, where] : words) {
    std::set<std::pair<uint32_t, uint32_t>> hits;
    reader::SearchAllAreas(packet, 1, {reader::MakePattern(word, "!FTS")}, [&hits](uint32_t area, uint32_t m) {
      hits.insert({area, m});
      return true;
    });
    EXPECT_TRUE(hits.count(where)) << word << " in area " << where.first << " message " << where.second;
  }
  packet.Close();
  model::CurrentPacket().reset();
}

TEST_F(QwkTest, SearchFindsEveryShownWord) {
  ASSERT_EQ(Open(testsupport::SampleQwkPacket()), model::kOpenOk);
  ExpectEveryWordFindsItsMessage(packet);
}
TEST_F(SoupTest, SearchFindsEveryShownWord) {
  ASSERT_EQ(Open(testsupport::SampleSoupPacket()), model::kOpenOk);
  ExpectEveryWordFindsItsMessage(packet);
}
TEST_F(OmenTest, SearchFindsEveryShownWord) {
  ASSERT_EQ(Open(testsupport::SampleOmenPacket()), model::kOpenOk);
  ExpectEveryWordFindsItsMessage(packet);
}
TEST_F(HippoTest, SearchFindsEveryShownWord) {
  ASSERT_EQ(Open(testsupport::SampleHippoPacket()), model::kOpenOk);
  ExpectEveryWordFindsItsMessage(packet);
}
TEST_F(JamTest, SearchFindsEveryShownWord) {
  Base("ECHO", testsupport::SampleEchoBase());
  builders::JamConfigFile config;
  config.areas = {Area("ECHO", 'E', 1)};
  ASSERT_EQ(Open(config), model::kOpenOk);
  ExpectEveryWordFindsItsMessage(packet);
}

}  // namespace
