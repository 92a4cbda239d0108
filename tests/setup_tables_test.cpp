// tables.dat through the table manager and the grid editor, and the preference screens' value cycles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/preferences.h"
#include "config/tablesfile.h"
#include "setup/preferencescreens.h"
#include "setup/translationsetup.h"
#include "support/fixture.h"

using namespace setup;

namespace {

class TableManagerTest : public testsupport::ScreenTest {
 protected:
  testsupport::TempDir home;

  void SetUp() override {
    ScreenTest::SetUp();
    config::Translation().fileName = home.file("tables.dat");
  }
  std::string FileBytes() {
    std::ifstream in(home.file("tables.dat"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<config::TranslationRecord> Records() {
    std::vector<config::TranslationRecord> out;
    config::TablesFile file;
    config::TranslationRecord r;
    for (int i = 0; file.Read(i, r); ++i) out.push_back(r);
    return out;
  }
  void Write(const std::vector<config::TranslationRecord>& records) {
    std::ofstream out(home.file("tables.dat"), std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  static config::TranslationRecord Named(const std::string& name, uint8_t direction) {
    config::TranslationRecord r = config::NewTranslationRecord(direction);
    platform::SetFieldText(r.name, name);
    return r;
  }
};

TEST_F(TableManagerTest, InsertRenameRetypeMapSelectAndDelete) {
  // Insert (a new table takes the direction of the table read last; with none read, outbound), then edit:
  // Alt-N names it, Alt-T makes it inbound, "a" -> "b" in the grid.
  Ext(ui::scan::Insert);
  Key('e');
  Ext(ui::scan::AltN);
  Ext(ui::scan::End);
  Keys(std::string(7, '\b') + "latin\r");
  Ext(ui::scan::AltT);
  Keys("a\rb\r");
  Key(27);
  Key(27);
  ManageTranslationTables(nullptr, nullptr);
  std::string bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 278u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("LATIN\0", 6));
  EXPECT_EQ(bytes[21], char(config::kTableInbound));
  EXPECT_EQ(bytes[22 + 'a'], 'b');
  EXPECT_EQ(bytes[22 + 'b'], 'b');
  EXPECT_EQ(bytes[22 + 'c'], 'c');

  // Enter chooses it: the name goes out, the map and name into the table given.
  std::string name;
  config::TranslationTable table;
  Key('\r');
  ManageTranslationTables(&name, &table);
  EXPECT_EQ(name, "LATIN");
  EXPECT_EQ(table.name, "LATIN");
  EXPECT_EQ(table['a'], 'b');

  // D gives the default back; Del asks first and starts on "No".
  Key('d');
  ManageTranslationTables(&name, &table);
  EXPECT_EQ(name, "");
  EXPECT_EQ(table['a'], 'a');
  console().RecordScreens(true);
  Ext(ui::scan::Delete);
  Key('\r');  // "No, don't!"
  Ext(ui::scan::Delete);
  Key('y');
  Key('\r');
  Key(27);
  ManageTranslationTables(nullptr, nullptr);
  EXPECT_TRUE(console().SawText("Really delete translation table?"));
  EXPECT_EQ(FileBytes().size(), 0u);
}

TEST_F(TableManagerTest, TheFileHoldsAtMost255TablesAndDeletesInTheMiddle) {
  std::vector<config::TranslationRecord> records;
  for (int i = 0; i < 254; ++i) records.push_back(Named("T" + std::to_string(i), uint8_t(i % 2)));
  Write(records);
  Ext(ui::scan::Insert);
  Ext(ui::scan::Insert);  // the 256th is refused
  Key(27);
  ManageTranslationTables(nullptr, nullptr);
  EXPECT_EQ(FileBytes().size(), 255u * 278u);

  // The third table goes; the ones behind it move down.
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);
  Key('y');
  Key('\r');
  Key(27);
  ManageTranslationTables(nullptr, nullptr);
  std::vector<config::TranslationRecord> now = Records();
  ASSERT_EQ(now.size(), 254u);
  EXPECT_STREQ(now[1].name, "T1");
  EXPECT_STREQ(now[2].name, "T3");
  EXPECT_STREQ(now[252].name, "T253");
  EXPECT_STREQ(now[253].name, "UNKNOWN");
}

TEST_F(TableManagerTest, EmptyListIgnoresEnterAndEdit) {
  Key('\r');
  Key('e');
  Key(27);
  std::string name = "kept";
  ManageTranslationTables(&name, nullptr);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(console().PendingInput(), 0u);
}

TEST_F(TableManagerTest, GridEditorArrowsWrapAndTheSecondEnterSetsTheSource) {
  config::TranslationRecord r = config::NewTranslationRecord(config::kTableInbound);
  // From character 0: Left wraps to column 15 (character 240), Up to row 15 (255); Enter there picks it as
  // the source, Right wraps to column 0 (15) and Enter makes 15 its translation.
  Ext(ui::scan::Left);
  Ext(ui::scan::Up);
  Key('\r');
  Ext(ui::scan::Right);
  Key('\r');
  // Typing a character jumps to its cell.
  Keys("x\r");
  Keys("y\r");
  Key(27);
  EditTranslationTable(r);
  EXPECT_EQ(r.map[255], 15);
  EXPECT_EQ(r.map[uint8_t('x')], 'y');
  EXPECT_EQ(r.map[uint8_t('y')], 'y');
}

TEST_F(TableManagerTest, ShippedTablesConvertBetweenLatin1AndCodePage437) {
  std::vector<config::TranslationRecord> shipped = config::ShippedTranslationTables();
  ASSERT_EQ(shipped.size(), 3u);
  EXPECT_EQ(shipped[0].map[0xE9], 0x82);  // é
  EXPECT_EQ(shipped[1].map[0x82], 0xE9);
  EXPECT_EQ(shipped[2].map[0x82], 0x82);  // é is the same in 850
  EXPECT_EQ(shipped[2].map[0xE5], '?');   // Õ has no place in 437
  // data/tables.dat holds them byte for byte.
  std::ifstream in(testsupport::SourcePath("data/tables.dat"), std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(bytes.size(), shipped.size() * 278);
  for (size_t i = 0; i < shipped.size(); ++i)
    EXPECT_EQ(bytes.substr(i * 278, 278), std::string(reinterpret_cast<const char*>(&shipped[i]), 278)) << i;
}

// The preference values: pairs No -> Yes -> Default -> No, choices through their names and Default.
TEST(PreferenceRows, PairsAndChoicesCycleThroughDefault) {
  const PrefScreen& read = GetPrefScreen(PrefScreenId::ReadMode);
  config::PreferenceRecord r = config::BuiltInPreferences();
  config::PreferenceRecord shown = config::BuiltInPreferences();
  const PrefRow& scan = read.rows[1];  // personal mail scan, built in Yes
  r.readFlags = 0;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(PrefValueText(scan, r, shown));
    CyclePref(scan, r);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"No           ", "Yes          ", "Default (Yes)", "No           "}));
  EXPECT_EQ(r.readFlags, config::kPrefPersonalScan);

  const PrefRow& sort = read.rows[3];
  r.readSort = 0;
  seen.clear();
  for (int i = 0; i < 6; ++i) {
    seen.push_back(PrefValueText(sort, r, shown));
    CyclePref(sort, r);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"None", "Subject", "From", "To", "Default (Subject)", "None"}));
  r.readSort = 9;  // unknown: taken as the second choice
  CyclePref(sort, r);
  EXPECT_EQ(r.readSort, 2);

  const PrefRow& table = read.rows[8];
  SetPrefUsesDefault(table, r, true);
  EXPECT_EQ(uint32_t(r.defaultMask) & 0x002u, 0x002u);
  EXPECT_TRUE(PrefUsesDefault(table, r));
}

}  // namespace
