// The reader's screens and their keys: F1 lists the bindings of readmsg.kbd in the reader and the keys of
// the area list and the title scan.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/language.h"
#include "config/tablesfile.h"
#include "reader/arealist.h"
#include "tests/support/help.h"
#include "tests/support/reader_fixture.h"
#include "ui/input.h"
#include "ui/keybindings.h"

namespace {

using testsupport::BwMsg;
using testsupport::HelpShows;
using testsupport::OneArea;
using testsupport::ReaderTest;
using C = ui::ReaderCommand;
namespace scan = ui::scan;

constexpr uint8_t kAlt3 = 122, kAltC = 46, kAltI = 23, kAltU = 22;

builders::BwPacket Two() { return OneArea({BwMsg("A", "B", "First", "Text\n"), BwMsg("C", "D", "Second", "More\n")}); }

ui::KeyBinding CharKey(uint8_t ch, C command) { return {ch, 0, uint8_t(command)}; }
ui::KeyBinding ExtKey(uint8_t scanCode, C command) { return {0, scanCode, uint8_t(command)}; }

bool RunAreaList() {
  try {
    reader::AreaList();
    return true;
  } catch (const platform::KeysExhausted&) {
    return false;
  }
}

TEST_F(ReaderTest, F1ListsTheKeysOfTheKeyFileByCommand) {
  ASSERT_TRUE(ui::WriteKeyBindings(ui::KeyTable{
      CharKey('x', C::Quit),
      ExtKey(scan::Right, C::NextMessage),
      CharKey('n', C::NextMessage),
      CharKey(ui::kEnter, C::NextMessage),
      CharKey('N', C::NextMessage),  // the same key again is named once
      CharKey(' ', C::PageDown),
      ExtKey(kAlt3, C::Rot13),
      ExtKey(scan::F1, C::OnlineHelp),
      {'u', 0, 99},  // no such command
  }));
  OpenCurrent(Two());
  console().RecordScreens(true);
  Ext(scan::F1);
  Key(ui::kEsc);  // the help goes; the reader waits again
  EXPECT_FALSE(Read(1));
  const std::string screen = "Message reader";
  EXPECT_TRUE(HelpShows(console(), screen, "X", "Quit"));
  EXPECT_TRUE(HelpShows(console(), screen, "Right, N, Enter", "Next message"));
  EXPECT_TRUE(HelpShows(console(), screen, "Space", "Page down"));
  EXPECT_TRUE(HelpShows(console(), screen, "Alt-3", "ROT13 crypting on/off"));
  EXPECT_TRUE(HelpShows(console(), screen, "F1", "Display online help"));
  EXPECT_FALSE(console().SawText("DOESN'T"));
  // Commands without a key, and keys of no command, are left out.
  EXPECT_FALSE(console().SawText("Reply message"));
  EXPECT_FALSE(console().SawText("Unknown type"));
  // Back in the reader on the same message.
  EXPECT_EQ(ShownAt(8, 2, 3), "1/2");
}

// Alt-C is the setup program (left with Esc), Alt-I and Alt-U the table manager for the inbound and the
// outbound table.
TEST_F(ReaderTest, SetupAndTheTableManagerFromTheReader) {
  config::TranslationRecord latin = config::NewTranslationRecord(config::kTableInbound);
  platform::SetFieldText(latin.name, "LATIN-1");
  latin.map[0xE9] = 0x82;
  config::Translation().fileName = work + "tables.dat";
  std::ofstream(config::Translation().fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(&latin), sizeof latin);
  OpenCurrent(Two());
  console().RecordScreens(true);
  Ext(kAltC);
  Key(ui::kEsc);
  Ext(kAltI);
  Key(ui::kEnter);  // LATIN-1 becomes the inbound table
  Ext(kAltU);
  Key('d');  // the outbound table stays the identity
  EXPECT_FALSE(Read(1));
  EXPECT_TRUE(console().SawText("Preferences  Global  Archivers  External  Directories  Quit"));
  EXPECT_TRUE(console().SawText("Translation table setup"));
  EXPECT_EQ(config::InboundTable().name, "LATIN-1");
  EXPECT_EQ(config::InboundTable()[0xE9], 0x82);
  EXPECT_EQ(config::OutboundTable().name, "");
  EXPECT_EQ(ShownAt(8, 2, 3), "1/2");
}

TEST_F(ReaderTest, F1InTheTitleScanListsItsKeys) {
  OpenCurrent(Two());
  console().RecordScreens(true);
  Key('T');  // the title scan
  Ext(scan::F1);
  Key(ui::kEsc);
  EXPECT_FALSE(Read(1));
  const std::string screen = "Title scan";
  EXPECT_TRUE(HelpShows(console(), screen, "Enter", "Read the message under the bar"));
  EXPECT_TRUE(HelpShows(console(), screen, "Tab", "Next thread"));
  EXPECT_TRUE(HelpShows(console(), screen, "Shift-Tab, Alt-Tab", "Previous thread"));
  EXPECT_TRUE(HelpShows(console(), screen, "Ctrl-R", "Toggle the Reply mark"));
  EXPECT_TRUE(HelpShows(console(), screen, "Esc", "Leave the reader"));
  EXPECT_TRUE(HelpShows(console(), screen, "Delete", "Toggle the Del mark"));
}

TEST_F(ReaderTest, AreaListKeys) {
  OpenCurrent(Two());
  console().RecordScreens(true);
  Ext(scan::F1);
  Key(ui::kEsc);
  EXPECT_FALSE(RunAreaList());
  EXPECT_EQ(console().PendingInput(), 0u);
  const std::string screen = "Area list";
  EXPECT_TRUE(HelpShows(console(), screen, "Enter", "Read the area under the bar"));
  EXPECT_TRUE(HelpShows(console(), screen, "Tab", "Next area with unread messages"));
  EXPECT_TRUE(HelpShows(console(), screen, "E", "Write a new message in the area"));
  EXPECT_TRUE(HelpShows(console(), screen, "Alt-D", "Remove the messages marked for deletion"));
  EXPECT_TRUE(HelpShows(console(), screen, "Alt-P", "Personal mail"));
  EXPECT_TRUE(HelpShows(console(), screen, "K", "Keyword search over the whole packet"));
}

}  // namespace
