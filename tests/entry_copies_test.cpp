#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/areapicker.h"
#include "model/replies.h"
#include "platform/files.h"
#include "tests/support/entry_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::EntryTest;
using testsupport::ReadBytes;

constexpr uint8_t kAltN = 49, kAltL = 38, kAltP = 25;

class CopiesTest : public EntryTest {
 protected:
  // A new message to Ann Lee with the option of the Alt key set, its text typed and saved.
  void FirstMessage(uint8_t optionKey, const std::string& text) {
    Keys("Ann Lee");
    Ext(optionKey);
    Ext(ui::scan::F10);
    EditorTypes(text);
    SaveFromMenu();
  }
  // One more addressee on the header screen of a copy.
  void Addressee(const std::string& name) {
    Keys(name);
    Ext(ui::scan::F10);
  }
  std::string CarbonCopy() const { return work + "CARBON.MSG"; }
};

TEST_F(CopiesTest, CarbonCopiesListEveryOtherAddresseeInEachText) {
  FirstMessage(kAltN, "Meeting on Friday");
  Addressee("Bob Berg");
  Addressee("Cid Carr");
  Key(ui::kEsc);  // no more addressees
  EXPECT_TRUE(Enter(NewMessage("LOCAL")));

  ASSERT_EQ(Packet().replies.count, 3u);
  const std::vector<std::string> names = {"Ann Lee", "Bob Berg", "Cid Carr"};
  for (uint32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE(names[r - 1]);
    EXPECT_EQ(Stored(r).to, names[r - 1]);
    std::string list = " * Copies of this message were sent to:\r\n";
    for (uint32_t other = 1; other <= 3; ++other)
      if (other != r) list += " *   " + names[other - 1] + "\r\n";
    EXPECT_EQ(StoredText(r), list + "\r\nMeeting on Friday\r\n");
  }
  EXPECT_EQ(platform::FileSize(CarbonCopy()), -1);
}

TEST_F(CopiesTest, BlindCarbonCopiesCarryNoList) {
  FirstMessage(kAltL, "Quiet note");
  Addressee("Bob Berg");
  Key(ui::kEsc);
  EXPECT_TRUE(Enter(NewMessage("SPARE")));

  ASSERT_EQ(Packet().replies.count, 2u);
  EXPECT_EQ(Stored(2).to, "Bob Berg");
  EXPECT_EQ(StoredText(1), "Quiet note\r\n");
  EXPECT_EQ(StoredText(2), "Quiet note\r\n");
}

TEST_F(CopiesTest, ACrosspostStoresOneCopyPerTaggedAreaButTheOwn) {
  FirstMessage(kAltP, "News for everyone");
  // The crosspost list starts on area 1, the message's own area: tag it, LOCAL and SPARE.
  Keys(" ");
  Ext(ui::scan::Down);
  Keys(" ");
  for (int i = 0; i < 3; ++i) Ext(ui::scan::Down);
  Keys(" ");
  Key(ui::kEnter);
  Ext(ui::scan::F10);  // the header of the LOCAL copy
  Ext(ui::scan::F10);  // and of the SPARE copy
  EXPECT_TRUE(Enter(NewMessage("MAIN")));

  ASSERT_EQ(Packet().replies.count, 3u);
  EXPECT_EQ(Stored(1).areaTag, "MAIN");
  EXPECT_EQ(StoredText(1), "News for everyone\r\n");
  for (uint32_t r : {2u, 3u}) {
    EXPECT_EQ(Stored(r).to, "Ann Lee");
    EXPECT_EQ(StoredText(r), " * Crossposted from area Main Board\r\nNews for everyone\r\n");
  }
  EXPECT_EQ(Stored(2).areaTag, "LOCAL");
  EXPECT_EQ(Stored(3).areaTag, "SPARE");
  EXPECT_EQ(platform::FileSize(CarbonCopy()), -1);
  EXPECT_EQ(ReadBytes(work + "ATAGGED.DAT"), std::string("\1\1\0\0\1\0\0\0", 8));
}

TEST_F(CopiesTest, ReadOnlyAndSkippedAreasGetNoCopy) {
  FirstMessage(kAltP, "Only once");
  Ext(ui::scan::Down);
  Keys(" ");  // LOCAL: its header is left with Esc
  Ext(ui::scan::Down);
  Keys(" ");  // C_ECHO takes no messages
  Key(ui::kEnter);
  Key(ui::kEsc);
  Keys(" ");  // the notice about C_ECHO
  console().RecordScreens(true);
  EXPECT_TRUE(Enter(NewMessage("MAIN")));
  EXPECT_EQ(Packet().replies.count, 1u);
  EXPECT_TRUE(console().SawText("Area C_ECHO is read-only, skipped"));
}

TEST_F(CopiesTest, CopyOptionsAreRefusedWhereTheyCannotWork) {
  struct Case {
    const char* area;
    uint8_t key;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"CHAT", kAltN, "No carbon copies in echo areas"},
      {"CHAT", kAltL, "No carbon copies in echo areas"},
      {"QUIET", 20, "This area does not allow taglines"},  // Alt-T
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    Ext(c.key);
    Keys(" ");  // the refusal waits for a key
    Key(ui::kEsc);
    console().RecordScreens(true);
    EXPECT_FALSE(Enter(NewMessage(c.area)));
    EXPECT_TRUE(console().SawText(c.refusal));
    console().RecordScreens(false);
  }
}

}  // namespace
