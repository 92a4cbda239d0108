// Reader commands with dialogs of their own: jumping to a message number and stealing a tagline.
#include <filesystem>
#include <fstream>

#include "config/language.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"

namespace {

using testsupport::BwMsg;
using testsupport::OneArea;
using testsupport::ReadBytes;
using testsupport::ReaderTest;
namespace scan = ui::scan;

constexpr uint8_t kAltT = 20, kAltG = 34, kAltC = 46;

builders::BwPacket Five() {
  std::vector<builders::BwMessage> m;
  for (int i = 1; i <= 5; ++i) m.push_back(BwMsg("A", "B", "S" + std::to_string(i), "Text\n"));
  return OneArea(m);
}

TEST_F(ReaderTest, JumpGoesToAPositionOfTheView) {
  struct Case {
    const char* typed;
    const char* corrected;  // typed after the window that tells the number is not there
    const char* place;
  } cases[] = {{"4", nullptr, "4/5"}, {"5", nullptr, "5/5"}, {"", nullptr, "1/5"},
               {"6", "3", "3/5"},     {"0", "2", "2/5"},     {"99999", "", "1/5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenCurrent(Five());
    Key('J');
    Keys(c.typed);
    Key(ui::kEnter);
    if (c.corrected) {
      Key(' ');  // the window
      Keys(c.corrected);  // the first digit replaces the number
      Key(c.corrected[0] ? ui::kEnter : ui::kEsc);
    }
    console().RecordScreens(true);
    EXPECT_FALSE(Read(1));
    console().RecordScreens(false);
    EXPECT_TRUE(console().SawText(config::GetLanguageText(121)));
    EXPECT_EQ(console().SawText("No message " + std::string(c.typed) + " here; the list holds 1 to 5"),
              c.corrected != nullptr);
    EXPECT_EQ(ShownAt(8, 2, 3), c.place);
    Current().Close();
    model::CurrentPacket().reset();
  }
}

TEST_F(ReaderTest, StealingATaglineAppendsItOnce) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Tag", "Hello\n... Old taglines never die\nmore\n")}));
  Ext(kAltT);
  Key(' ');  // the window showing it
  Ext(kAltT);
  Key(' ');  // the window again, then the notice that it is there already
  Key(' ');
  console().RecordScreens(true);
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(ReadBytes("default.tag"), "Old taglines never die\n");
  EXPECT_TRUE(console().SawText(config::GetLanguageText(112)));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(111)));
}

TEST_F(ReaderTest, NoTaglineIsSaidSo) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Tag", "Hello\n")}));
  Ext(kAltT);
  Key(' ');
  console().RecordScreens(true);
  EXPECT_FALSE(Read(1));
  EXPECT_TRUE(console().SawText(config::GetLanguageText(113)));
  EXPECT_FALSE(std::filesystem::exists("default.tag"));
}

TEST_F(ReaderTest, StealAndEditTakesTextPickedFromTheScreen) {
  OpenCurrent(OneArea({BwMsg("A", "B", "Tag", "First row of text\nA saying worth keeping here\n")}));
  Ext(kAltG);     // the edit window, with an empty tagline
  Ext(kAltC);     // pick from the screen
  Ext(scan::Down);  // row 8
  Ext(scan::Right);
  Ext(scan::Right);  // column 3
  Key(ui::kEnter);   // start
  for (int i = 0; i < 12; ++i) Ext(scan::Right);
  Key(ui::kEnter);  // end: "saying worth "
  Key(ui::kEnter);  // the tagline field: on to the file field
  Key(ui::kEnter);  // save
  EXPECT_FALSE(Read(1));
  EXPECT_EQ(ReadBytes("default.tag"), "saying worth\n");
}

}  // namespace
