// A stored text read through the search's window over the message file is byte for byte the text read
// without it, in any order of the walk and for ranges a damaged record gives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/mailpacket.h"
#include "platform/filewindow.h"
#include "tests/support/bluewave_fixture.h"

namespace {

using testsupport::BwMsg;

class StoredTextWindowTest : public testsupport::BlueWaveTest {
 protected:
  void ExpectSameText(model::MailPacket::StoredTextWindow& window, const std::string& what) {
    std::string direct, windowed = "left from before";
    const bool read = packet->ReadStoredText(direct);
    EXPECT_EQ(packet->ReadStoredText(windowed, window), read) << what;
    EXPECT_EQ(windowed, direct) << what;
  }
};

TEST_F(StoredTextWindowTest, TextsReadThroughTheWindowAreThoseReadDirectly) {
  // Texts longer than one window, so that the walk moves the window and texts cross its edges.
  builders::BwPacket p = testsupport::SampleBwPacket();
  for (int i = 0; i < 5; ++i) {
    std::string text;
    while (text.size() < 400000 + size_t(i) * 1000) text += "Line " + std::to_string(text.size()) + " of a long text\n";
    p.areas[0].messages.push_back(BwMsg("Long " + std::to_string(i), "All", "Long", text));
  }
  ASSERT_EQ(Open(p), model::kOpenOk);
  ASSERT_TRUE(packet->SelectArea("1"));
  const uint32_t count = packet->GetMessageCount("1");
  ASSERT_EQ(count, 8u);
  model::MailPacket::StoredTextWindow window;
  for (uint32_t m = 1; m <= count; ++m) {
    ASSERT_TRUE(packet->SelectMessage(m));
    ExpectSameText(window, "forwards " + std::to_string(m));
  }
  for (uint32_t m = count; m >= 1; --m) {
    ASSERT_TRUE(packet->SelectMessage(m));
    ExpectSameText(window, "backwards " + std::to_string(m));
  }

  // Ranges of damaged records: at, across and past the end of the file, and at window edges.
  const int64_t size = packet->MessageFileState().Size();
  ASSERT_GT(size, int64_t(platform::FileWindow::kGranule) * 4);
  const int64_t granule = int64_t(platform::FileWindow::kGranule);
  const std::vector<std::pair<int64_t, uint32_t>> ranges = {
      {0, 0},           {size - 10, 10},   {size - 10, 5000}, {size, 7},     {size + 5, 7},
      {granule - 3, 6}, {granule * 4 - 2, 9}, {1, 0xFFFFFFF0u}, {granule * 5, 100}, {3, 20}};
  for (const auto& [offset, length] : ranges) {
    packet->selection.textOffset = uint32_t(offset);
    packet->selection.textLength = length;
    ExpectSameText(window, "range " + std::to_string(offset) + "+" + std::to_string(length));
  }
}

}  // namespace
