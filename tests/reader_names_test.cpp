// How the reader shows names: QWK capitals in mixed case and the point of a netmail sender.
#include <gtest/gtest.h>

#include "model/mailpacket.h"
#include "platform/endian.h"
#include "reader/names.h"

namespace {

TEST(ReaderNames, QwkNamesAreShownInMixedCase) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"JOHN SMITH", "John Smith"},
      {"O'BRIEN", "O'Brien"},
      {"SMITH-JONES,ANNA", "Smith-Jones,Anna"},
      {"J.R.R. TOLKIEN", "J.R.R. Tolkien"},
      {"A:B;C_D", "A:B;C_D"},
      {"MCDONALD", "Mcdonald"},
      {"\x8E\x99\x8F" "A", "\x8E\x94\x86" "a"},  // umlauts and ring after the first letter
      {"ALL", "All"},
      {"", ""},
      {"x", "x"},
      {"already Mixed", "already Mixed"},
  };
  for (const Case& c : cases) EXPECT_EQ(reader::QwkMixedCase(c.name), c.shown) << c.name;
}

TEST(ReaderNames, SenderPointComesFromTheKludgesInTurn) {
  struct Case {
    uint32_t originPoint;
    const char* intl;
    const char* msgid;
    uint32_t point;
  } cases[] = {
      {4, "2:201/1 2:201/7.9", "2:201/7.3 abcd", 4},  // FMPT first
      {0, "2:201/1 2:201/7.9", "2:201/7.3 abcd", 9},  // then the sender's address on the INTL line
      {0, "2:201/1 2:201/7", "2:201/7.3 abcd", 3},    // then the message id
      {0, "", "2:201/7.12 abcd", 12},
      {0, "", "2:201/7 ab.cd", 0},  // a dot after the blank is not the point
      {0, "2:201/1", "", 0},        // no blank on the INTL line
      {0, "", "", 0},
  };
  for (const Case& c : cases) {
    model::MailPacket packet;
    packet.message.originPoint = c.originPoint;
    platform::SetFieldText(packet.message.intlLine, c.intl);
    platform::SetFieldText(packet.message.replyId, c.msgid);
    EXPECT_EQ(reader::SenderPoint(packet), c.point) << c.intl << " | " << c.msgid;
  }
}

}  // namespace
