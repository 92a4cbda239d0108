// The whole-packet search over a QWK packet: the texts read as stored (QWK line ends, block padding) give
// the hits the display lines give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mailpacket.h"
#include "reader/search.h"
#include "reader/searchtext.h"
#include "tests/support/qwk_fixture.h"

namespace {

using testsupport::QwkTest;

TEST_F(QwkTest, WholePacketSearchFindsWhatTheTextsHold) {
  ASSERT_EQ(Open(testsupport::SampleQwkPacket()), model::kOpenOk);
  model::CurrentPacket() = std::move(packet);
  const struct {
    const char* string;
    const char* options;
    std::vector<std::string> senders;
  } cases[] = {
      {"welcome", "", {"MARTA LINDQVIST"}},
      {"saturday", "!", {"OLLI RANTANEN"}},
      {"blocks. Line 2 of", "", {"PETER HOLM"}},  // over a line end
      {"Line 4", "!", {"PETER HOLM"}},
      {"Line 4", "!X", {}},
      {"faq", "X", {"PETER HOLM", "JONAS BERG"}},  // the subjects only
      {"hold.", "", {"HENRIK SAND"}},
      {"zebra", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.string);
    std::vector<std::string> senders;
    reader::SearchAllAreas(*model::CurrentPacket(), 1, {reader::MakePattern(c.string, c.options)},
                           [&senders](uint32_t, uint32_t) {
                             senders.push_back(platform::FieldText(model::CurrentHeader().from));
                             return true;
                           });
    EXPECT_EQ(senders, c.senders);
  }
  model::CurrentPacket()->Close();
  model::CurrentPacket().reset();
}

}  // namespace
