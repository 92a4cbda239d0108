#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <utility>

#include "support/fixture.h"
#include "ui/keybindings.h"
#include "ui/keynames.h"

using testsupport::WriteBytes;

using namespace ui;

TEST(KeyBindings, CommandNamesInNumberOrderAndUnknownOnes) {
  const struct {
    int command;
    const char* name;
  } cases[] = {
      {1, "Line up"},
      {5, "To the start of the message"},
      {15, "Jump to message #xxxx"},
      {17, "Reply message"},
      {37, "Toggle 'Reply' mark"},
      {47, "Display online help"},
      {50, "PGP: Add new key to keyring"},
      {51, "Toggle message reformatting on/off"},
      {0, "Unknown type 0"},
      {52, "Unknown type 52"},
      {255, "Unknown type 255"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandName(c.command), c.name) << c.command;
  EXPECT_EQ(CommandName(int(ReaderCommand::ZipToReply)), "Zip to reply");
}

TEST(KeyBindings, ReadsWholeRecordsUpTo512) {
  testsupport::TempDir dir;
  EXPECT_FALSE(ReadKeyBindings(dir.file("readmsg.kbd")).has_value());

  WriteBytes(dir.file("seven.kbd"), std::string("\x00\x3b\x11\x12\x00\x05\x72", 7));
  auto seven = ReadKeyBindings(dir.file("seven.kbd"));
  ASSERT_TRUE(seven.has_value());
  ASSERT_EQ(seven->size(), 2u);
  EXPECT_EQ((*seven)[0].scanCode, 0x3b);
  EXPECT_EQ((*seven)[1].command, 5);

  WriteBytes(dir.file("long.kbd"), std::string(600 * 3, 'x'));
  EXPECT_EQ(ReadKeyBindings(dir.file("long.kbd"))->size(), kMaxKeyBindings);

  WriteBytes(dir.file("empty.kbd"), "");
  EXPECT_TRUE(ReadKeyBindings(dir.file("empty.kbd"))->empty());
}

TEST(KeyBindings, FirstMatchingRecordDecides) {
  const KeyTable table = {
      {'r', 0, 17},           // ordinary keys compare upper-cased
      {'R', 0, 22},           // never reached
      {0, 59, 0},             // F1 bound to nothing: it hides the later record
      {0, 59, 47},
      {0, 'Q', 16},           // an extended key with the scan code of a letter
      {'+', 0, 7},
      {0, 72, 1},
  };
  const struct {
    Key key;
    int command;
  } cases[] = {
      {{'R', 0}, 17}, {{'r', 0}, 17}, {{'+', 0}, 7}, {{0, 72}, 1}, {{0, 59}, 0},
      {{'Q', 0}, 0},  {{0, 'Q'}, 16}, {{0, 'r'}, 0}, {{'x', 0}, 0}, {{0, 80}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookUpCommand(table, c.key), c.command) << int(c.key.ch) << "/" << int(c.key.scan);
  EXPECT_EQ(LookUpCommand({}, {'R', 0}), 0);
}

TEST(KeyBindings, ShippedFileIsTheDefaultTableAndBindsEveryCommandOnce) {
  auto shipped = ReadKeyBindings(testsupport::SourcePath("data/readmsg.kbd"));
  ASSERT_TRUE(shipped.has_value()) << "data/readmsg.kbd is written by tools/writekbd";
  const KeyTable& defaults = DefaultKeyBindings();
  ASSERT_EQ(shipped->size(), defaults.size());
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ((*shipped)[i].character, defaults[i].character) << i;
    EXPECT_EQ((*shipped)[i].scanCode, defaults[i].scanCode) << i;
    EXPECT_EQ((*shipped)[i].command, defaults[i].command) << i;
  }

  std::set<int> commands;
  std::set<std::pair<int, int>> keys;
  for (const KeyBinding& b : defaults) {
    commands.insert(b.command);
    Key key{b.character, b.character ? uint8_t(0) : b.scanCode};
    int character = b.character >= 'a' && b.character <= 'z' ? b.character - 32 : b.character;
    EXPECT_TRUE(keys.insert({character, key.scan}).second) << KeyDisplayName(b.character, b.scanCode);
    EXPECT_EQ(LookUpCommand(defaults, key), b.command) << KeyDisplayName(b.character, b.scanCode);
    EXPECT_EQ(KeyDisplayName(b.character, b.scanCode).rfind("#0#", 0), std::string::npos)
        << "every default key has a name";
  }
  EXPECT_EQ(commands.size(), size_t(kReaderCommandCount));
  EXPECT_EQ(*commands.begin(), 1);
  EXPECT_EQ(*commands.rbegin(), kReaderCommandCount);

  // The keys users of offline readers reach for first.
  const struct {
    Key key;
    ReaderCommand command;
  } expected[] = {
      {{0, scan::Up}, ReaderCommand::LineUp},       {{0, scan::PgDn}, ReaderCommand::PageDown},
      {{kEnter, 0}, ReaderCommand::NextMessage},    {{0, scan::Right}, ReaderCommand::NextMessage},
      {{0, scan::Left}, ReaderCommand::PreviousMessage}, {{'r', 0}, ReaderCommand::Reply},
      {{'e', 0}, ReaderCommand::EnterMessage},      {{'q', 0}, ReaderCommand::Quit},
      {{kEsc, 0}, ReaderCommand::Quit},             {{'t', 0}, ReaderCommand::TitleScan},
      {{0, scan::AltJ}, ReaderCommand::Shell},
  };
  for (const auto& e : expected) EXPECT_EQ(LookUpCommand(defaults, e.key), int(e.command));
}
