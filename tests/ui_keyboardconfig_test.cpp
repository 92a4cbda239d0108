#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/fixture.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/keyboardconfig.h"

using namespace ui;

namespace {

class KeyboardConfigTest : public testsupport::ScreenTest {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<testsupport::ScopedCwd> cwd;

  void SetUp() override {
    ScreenTest::SetUp();
    cwd = std::make_unique<testsupport::ScopedCwd>(dir.path());
  }
  void TearDown() override {
    cwd.reset();
    ScreenTest::TearDown();
  }
  void WriteFile(const std::string& bytes) { std::ofstream(dir.file("readmsg.kbd"), std::ios::binary) << bytes; }
  std::string FileBytes() {
    std::ifstream in(dir.file("readmsg.kbd"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Records 1..n, each with key #0#200 and its own number as the command.
  void WriteNumbered(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += std::string{'\0', char(200), char(i)};
    WriteFile(bytes);
  }
  // The command number of the record whose key became 'X' (0 when none).
  int MarkedRecord() {
    std::string bytes = FileBytes();
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
      if (bytes[i] == 'X') return int(uint8_t(bytes[i + 2]));
    return 0;
  }
  // Runs the screen until the keys run out: the console then holds what the user saw last.
  void RunUntilKeysRunOut() { EXPECT_THROW(KeyboardConfiguration(), platform::KeysExhausted); }
  // Columns x1..x2 of row y as last presented, without trailing blanks.
  std::string Shown(int x1, int x2, int y) {
    std::string out;
    for (int x = x1; x <= x2; ++x) out += char(console().CharAt(x, y));
    return out.erase(out.find_last_not_of(' ') + 1);
  }
  std::string KeyField(int y) { return Shown(2, 19, y); }
  std::string CommandField(int y) { return Shown(20, 79, y); }
  uint8_t Attr(int x, int y) { return console().AttrAt(x, y); }
};

TEST_F(KeyboardConfigTest, SevenByteFileGivesTwoRecordsAndLosesTheSeventhOnSaving) {
  WriteFile(std::string("\x00\x3b\x11\x12\x00\x05\x72", 7));
  Keys("\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes(), std::string("\x00\x3b\x11\x12\x00\x05", 6));
}

TEST_F(KeyboardConfigTest, RowsShowKeyAndCommandNamesInTheirColours) {
  WriteFile(std::string("\x00\x3b\x11\x12\x00\x05\x72\x00\x01\x00\x1c\x00\x00\xa6\x34", 15));
  RunUntilKeysRunOut();
  const struct {
    int row;
    const char* key;
    const char* command;
  } rows[] = {
      {2, "F1", "Reply message"},
      {3, "Ctrl-R", "To the start of the message"},
      {4, "R", "Line up"},
      {5, "Alt-Enter", "Unknown type 0"},
      {6, "Alt-Enter", "Unknown type 52"},
      {7, "", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(KeyField(r.row), r.key) << r.row;
    EXPECT_EQ(CommandField(r.row), r.command) << r.row;
  }
  EXPECT_NE(Shown(1, 80, 1).find(" Keyboard configuration "), std::string::npos);
  EXPECT_EQ(Attr(1, 1), 25);
  // The bar starts on the first record's key field.
  EXPECT_EQ(Attr(2, 2), 112);
  EXPECT_EQ(Attr(19, 2), 112);
  EXPECT_EQ(Attr(20, 2), 27);
  EXPECT_EQ(Attr(2, 3), 31);
  EXPECT_EQ(Attr(12, 3), 27);
  EXPECT_EQ(Attr(20, 3), 27);
  EXPECT_EQ(Attr(79, 3), 27);
  EXPECT_EQ(Attr(2, 7), 25) << "rows past the table are window background";
}

TEST_F(KeyboardConfigTest, RightMovesTheBarToTheCommandField) {
  WriteNumbered(3);
  Ext(scan::Down);
  Ext(scan::Right);
  RunUntilKeysRunOut();
  EXPECT_EQ(Attr(2, 2), 31);
  EXPECT_EQ(Attr(20, 2), 27);
  EXPECT_EQ(Attr(19, 3), 27) << "key text ends before column 19";
  EXPECT_EQ(Attr(20, 3), 112);
  EXPECT_EQ(Attr(79, 3), 112);
}

TEST_F(KeyboardConfigTest, EnterOnTheKeyFieldStoresTheNextKey) {
  const struct {
    bool extended;
    uint8_t code;
    std::string bytes;
    const char* name;
  } cases[] = {
      {true, 166, std::string("\x00\xa6\x05", 3), "Alt-Enter"},  // Alt-Enter of the keypad
      {true, scan::F1, std::string("\x00\x3b\x05", 3), "F1"},
      {false, 'r', std::string("r\x00\x05", 3), "R"},
      {false, 0x12, std::string("\x12\x00\x05", 3), "Ctrl-R"},
      {false, kEsc, std::string("\x1b\x00\x05", 3), "ESC"},  // read as the key, not as leaving
  };
  for (const auto& c : cases) {
    WriteFile(std::string("\x00\x40\x05", 3));
    Keys("\r");
    if (c.extended)
      Ext(c.code);
    else
      Key(c.code);
    RunUntilKeysRunOut();
    EXPECT_EQ(KeyField(2), c.name);
    EXPECT_EQ(Attr(2, 2), 112) << "the key field stays highlighted";

    Keys("\r");
    if (c.extended)
      Ext(c.code);
    else
      Key(c.code);
    Keys("\x1b");
    KeyboardConfiguration();
    EXPECT_EQ(FileBytes(), c.bytes) << c.name;
  }
}

TEST_F(KeyboardConfigTest, CommandChooserPicksANumber) {
  const struct {
    uint8_t current;
    std::vector<uint8_t> scans;
    bool escape;
    uint8_t result;
  } cases[] = {
      {5, {scan::Down, scan::Down}, false, 7},
      {5, {scan::Down, scan::Down}, true, 5},
      {0, {}, false, 1},   // an unknown command starts the list at command 1
      {52, {scan::Down}, false, 2},
      {1, {scan::Up}, false, 1},
      {51, {scan::Down}, false, 51},
      {51, {scan::Up, scan::Up, scan::Up}, false, 48},
      {1, std::vector<uint8_t>(20, scan::Down), false, 21},  // scrolls past the window's 14 rows
      {30, {scan::Down, scan::Up, scan::Up}, false, 29},
  };
  for (const auto& c : cases) {
    WriteFile(std::string{'\0', char(200), char(c.current)});
    Ext(scan::Right);
    Keys("\r");
    for (uint8_t s : c.scans) Ext(s);
    Keys(c.escape ? "\x1b" : "\r");
    Keys("\x1b");
    KeyboardConfiguration();
    EXPECT_EQ(uint8_t(FileBytes()[2]), c.result) << int(c.current);
  }
}

TEST_F(KeyboardConfigTest, CommandChooserWindow) {
  WriteFile(std::string("\x00\x3b\x11", 3));
  Ext(scan::Right);
  Keys("\r");
  Ext(scan::Down);
  RunUntilKeysRunOut();
  // Window from column 10 to 70, rows 5 to 20, names from row 6 starting with the record's command.
  EXPECT_EQ(console().CharAt(10, 5), kFrameTopLeft);
  EXPECT_EQ(console().CharAt(70, 20), kFrameBottomRight);
  EXPECT_EQ(Attr(10, 5), 59);
  EXPECT_EQ(Shown(11, 69, 6), std::string(23, ' ') + "Reply message");
  EXPECT_EQ(Shown(11, 69, 7), std::string(19, ' ') + "Reply to another area");
  EXPECT_NE(Shown(11, 69, 19).find("Steal and edit tagline"), std::string::npos);
  EXPECT_EQ(Attr(11, 6), 59);
  EXPECT_EQ(Attr(34, 6), 48);
  EXPECT_EQ(Attr(11, 7), 112);
  EXPECT_EQ(Attr(69, 7), 112);
}

TEST_F(KeyboardConfigTest, MovingOverALongList) {
  // 30 records on a 25-row screen: 23 rows of list, pages of 22.
  const struct {
    std::vector<uint8_t> scans;
    int record;
  } cases[] = {
      {{scan::Down}, 2},
      {{scan::Up}, 1},
      {{scan::End}, 30},
      {{scan::End, scan::Down}, 30},
      {{scan::End, scan::Home}, 1},
      {{scan::PgDn}, 23},
      {{scan::PgDn, scan::PgDn}, 30},  // the page moves by 22 and the bar is pulled back onto the last
      {{scan::End, scan::PgUp}, 8},
      {{scan::End, scan::PgUp, scan::PgUp}, 1},
      {std::vector<uint8_t>(24, scan::Down), 25},
      {{scan::End, scan::Up, scan::Up}, 28},
      {{scan::PgDn, scan::Down, scan::Up, scan::Up}, 22},
  };
  for (const auto& c : cases) {
    WriteNumbered(30);
    for (uint8_t s : c.scans) Ext(s);
    Keys("\rX\x1b");
    KeyboardConfiguration();
    EXPECT_EQ(MarkedRecord(), c.record) << c.scans.size();
  }
}

TEST_F(KeyboardConfigTest, ScrolledListShowsTheRightRecords) {
  WriteNumbered(30);
  Ext(scan::PgDn);
  Ext(scan::PgDn);
  RunUntilKeysRunOut();
  // top 22: records 23..30 on rows 2..9, the rest blank, the bar on record 30.
  EXPECT_EQ(CommandField(2), CommandName(23));
  EXPECT_EQ(CommandField(9), CommandName(30));
  EXPECT_EQ(CommandField(10), "");
  EXPECT_EQ(Attr(2, 10), 25);
  EXPECT_EQ(Attr(2, 9), 112);

  WriteNumbered(30);
  Ext(scan::End);
  Ext(scan::Up);
  for (int i = 0; i < 23; ++i) Ext(scan::Up);  // to record 6 on the first row, scrolling line by line
  RunUntilKeysRunOut();
  EXPECT_EQ(CommandField(2), CommandName(6));
  EXPECT_EQ(CommandField(24), CommandName(28));
  EXPECT_EQ(Attr(2, 2), 112);
}

TEST_F(KeyboardConfigTest, InsertAddsARecordUpTo512) {
  WriteNumbered(1);
  Ext(scan::Insert);
  Ext(scan::Down);
  Keys("\rX\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes(), std::string("\x00\xc8\x01X\x00\x01", 6));

  WriteNumbered(0);
  Ext(scan::Insert);
  Keys("\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes(), std::string("\x00\x00\x01", 3));

  WriteFile(std::string(600 * 3, '\x01'));  // only 512 are read
  Ext(scan::Insert);
  Keys("\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes().size(), 512u * 3);
  EXPECT_EQ(console().BellCount(), 1);
}

TEST_F(KeyboardConfigTest, DeleteRemovesTheRecordUnderTheBar) {
  WriteNumbered(3);
  Ext(scan::Down);
  Ext(scan::Delete);
  Keys("\rX\x1b");  // the bar is back on the first record
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes(), std::string("X\x00\x01\x00\xc8\x03", 6));

  WriteNumbered(1);
  Ext(scan::Delete);
  Ext(scan::Delete);  // nothing left to delete
  Keys("\r");         // nothing to set
  Keys("X\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(FileBytes(), "");
}

TEST_F(KeyboardConfigTest, MissingFileIsCreatedEmpty) {
  Keys("\x1b");
  KeyboardConfiguration();
  EXPECT_TRUE(std::filesystem::exists(dir.file("readmsg.kbd")));
  EXPECT_EQ(FileBytes(), "");
}

TEST_F(KeyboardConfigTest, FileThatCannotBeCreatedIsReported) {
  std::filesystem::create_directory(dir.file("readmsg.kbd"));
  PutText(1, 1, "before", 7);
  console().RecordScreens(true);
  Keys(" ");
  KeyboardConfiguration();
  EXPECT_TRUE(console().SawText("Can't create 'readmsg.kbd' file!"));
  EXPECT_EQ(Row(1).substr(0, 6), "before");
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(KeyboardConfigTest, LeavingRestoresTheScreen) {
  WriteNumbered(2);
  PutText(1, 1, "before", 7);
  Keys("\x1b");
  KeyboardConfiguration();
  EXPECT_EQ(Row(1).substr(0, 6), "before");
  EXPECT_EQ(Row(2).substr(0, 6), "      ");
}

}  // namespace
