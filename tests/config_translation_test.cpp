#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "platform/endian.h"
#include "support/fixture.h"

using namespace config;

namespace {

// A map that changes every byte: c -> c + shift.
TranslationRecord Record(const char* name, uint8_t direction, int shift) {
  TranslationRecord r{};
  platform::SetFieldText(r.name, name);
  r.direction = direction;
  for (int c = 0; c < 256; ++c) r.map[c] = uint8_t(c + shift);
  return r;
}

bool IsShift(const TranslationTable& table, int shift) {
  for (int c = 0; c < 256; ++c)
    if (table.map[size_t(c)] != uint8_t(c + shift)) return false;
  return true;
}

class TablesTest : public testsupport::ProgramTest {
 protected:
  testsupport::TempDir dir;
  void SetUp() override {
    ProgramTest::SetUp();
    Translation().fileName = dir.file("tables.dat");
  }
  void WriteTables(std::initializer_list<TranslationRecord> records) {
    std::ofstream out(dir.file("tables.dat"), std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  void WriteTables() {
    WriteTables({Record("LATIN1", kTableInbound, 1), Record("LATIN1", kTableOutbound, 2),
                 Record("CP850", kTableInbound, 3), Record("LATIN1", kTableInbound, 4),
                 Record("A-TABLE-OF-20-CHARS!", kTableInbound, 5)});
  }
};

TEST_F(TablesTest, StartUpTablesAreTheIdentity) {
  InboundTable().name = "X";
  OutboundTable().map[65] = 0;
  ResetTranslationTables();
  EXPECT_TRUE(IsShift(InboundTable(), 0));
  EXPECT_TRUE(IsShift(OutboundTable(), 0));
  EXPECT_EQ(InboundTable().name, "");
  EXPECT_EQ(OutboundTable().name, "");
}

TEST_F(TablesTest, LoadFindsTheFirstTableOfTheDirectionAndExactName) {
  WriteTables();
  const struct {
    uint8_t direction;
    const char* name;
    int shift;  // 0: the identity
    const char* loadedName;
  } cases[] = {
      {kTableInbound, "LATIN1", 1, "LATIN1"},  // the first of two inbound LATIN1 tables
      {kTableOutbound, "LATIN1", 2, "LATIN1"},
      {kTableInbound, "CP850", 3, "CP850"},
      {kTableOutbound, "CP850", 0, ""},  // only inbound exists
      {kTableInbound, "latin1", 0, ""},  // names are compared exactly
      {kTableInbound, "LATIN", 0, ""},
      {kTableInbound, "", 0, ""},        // an empty preference gives the identity
      {kTableInbound, "A-TABLE-OF-20-CHARS!", 5, "A-TABLE-OF-20-CHARS!"},
  };
  for (const auto& c : cases) {
    TranslationTable table;
    table.map.fill(7);
    table.name = "OLD";
    LoadTranslationTable(c.direction, table, c.name);
    EXPECT_TRUE(IsShift(table, c.shift)) << c.name << " " << int(c.direction);
    EXPECT_EQ(table.name, c.loadedName);
  }
}

TEST_F(TablesTest, WithoutTablesFileOnlyTheNameChanges) {
  InboundTable().map[65] = 'B';
  LoadTranslationTable(kTableInbound, InboundTable(), "LATIN1");
  EXPECT_EQ(InboundTable().map[65], 'B');
  EXPECT_EQ(InboundTable().name, "LATIN1");
  LoadTranslationTable(kTableInbound, InboundTable(), std::string(40, 'N'));
  EXPECT_EQ(InboundTable().name, std::string(31, 'N')) << "a loaded name holds at most 31 characters";
  EXPECT_FALSE(OverrideInboundTable(kTableInbound, InboundTable(), "LATIN1"));

  std::string text = "Hello";
  TranslationTable identity;
  SetIdentity(identity);
  TranslateString(text, identity);
  EXPECT_EQ(text, "Hello");
}

TEST_F(TablesTest, OverrideChangesOnlyOnAMatch) {
  WriteTables();
  LoadTranslationTable(kTableInbound, InboundTable(), "LATIN1");
  EXPECT_FALSE(OverrideInboundTable(kTableInbound, InboundTable(), "NOSUCH"));
  EXPECT_FALSE(OverrideInboundTable(kTableOutbound, InboundTable(), "CP850"));
  EXPECT_TRUE(IsShift(InboundTable(), 1));
  EXPECT_EQ(InboundTable().name, "LATIN1");
  EXPECT_TRUE(OverrideInboundTable(kTableInbound, InboundTable(), "CP850"));
  EXPECT_TRUE(IsShift(InboundTable(), 3));
  EXPECT_EQ(InboundTable().name, "CP850");
}

TEST_F(TablesTest, TranslateStringStopsAtTheTerminator) {
  TranslationTable table;
  SetIdentity(table);
  table.map['a'] = 'b';
  table.map[0x84] = 'a';
  char text[] = "a\x84z\0a";
  TranslateString(text, table);
  EXPECT_EQ(std::string(text, sizeof text - 1), std::string("baz\0a", 5));
  std::string s = "aa\x84";
  TranslateString(s, table);
  EXPECT_EQ(s, "bba");
}

// A header field of a UTF-8 board becomes code page 437 cells while no inbound table is chosen; other bytes,
// and every field once a table is chosen, go through the inbound table.
TEST_F(TablesTest, HeaderFieldsOfUtf8BoardsBecomeCells) {
  SetIdentity(InboundTable());
  InboundTable().map['P'] = 'Q';
  const struct {
    const char* table;
    std::string field, shown;
  } cases[] = {
      {"", "P\xC3\xA4iv\xC3\xA4\xC3\xA4", "P\x84iv\x84\x84"},  // UTF-8 "Päivää"
      {"", "\xE2\x82\xAC 5", "? 5"},                            // a character code page 437 lacks
      {"", "P\x84iv", "Q\x84iv"},                               // code page 437 as it stands
      {"", "Plain", "Qlain"},
      {"LATIN1", "P\xC3\xA4", "Q\xC3\xA4"},                      // a chosen table decides
      {"", "=?UTF-8?Q?P=C3=A4?= P", "P\x84 Q"},                // encoded words are cells already
      {"LATIN1", "=?ISO-8859-1?Q?P=E4?= P\xE4", "P\x84 Q\xE4"},
  };
  platform::SetFieldText(Cfg().dataDir, dir.dir());
  for (const auto& c : cases) {
    PreferenceRecord prefs = BuiltInPreferences();
    platform::SetFieldText(prefs.inboundTable, c.table);
    ASSERT_TRUE(SavePreferences(1, "", "", prefs));
    ResetPreferences();
    ApplyDefaultPreferences();
    std::string field = c.field;
    TranslateHeaderField(field);
    EXPECT_EQ(field, c.shown) << c.field;
  }
}

TEST_F(TablesTest, TranslateFileOnBlockBoundaries) {
  TranslationTable table;
  for (int c = 0; c < 256; ++c) table.map[size_t(c)] = uint8_t(255 - c);
  for (size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 1025u, 5000u}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 512) & 0xff);
    std::string path = dir.file("text" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_TRUE(TranslateFile(path, table));
    std::ifstream in(path, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(after.size(), size);
    for (size_t i = 0; i < size; ++i)
      ASSERT_EQ(uint8_t(after[i]), uint8_t(255 - uint8_t(bytes[i]))) << size << " at " << i;
  }
  EXPECT_FALSE(TranslateFile(dir.file("missing"), table));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(TablesTest, MessageCharsetSwitchesTheInboundTable) {
  WriteTables();
  LoadTranslationTable(kTableInbound, InboundTable(), "LATIN1");
  const struct {
    const char* charset;
    int shift;
    const char* name;
  } messages[] = {
      {"", 1, "LATIN1"},        // no line: the preference table stays
      {"CP850", 3, "CP850"},    // a known set replaces it
      {"NOSUCH", 1, "LATIN1"},  // an unknown set shows the preference table
      {"", 1, "LATIN1"},        // the first message without a line loads it again
  };
  for (const auto& m : messages) {
    ApplyMessageCharset(m.charset, "LATIN1");
    EXPECT_TRUE(IsShift(InboundTable(), m.shift)) << m.charset;
    EXPECT_EQ(InboundTable().name, m.name);
  }
  // Only the first message without a line reloads; later ones leave the table (e.g. one the user chose).
  LoadTranslationTable(kTableInbound, InboundTable(), "CP850");
  ApplyMessageCharset("", "LATIN1");
  EXPECT_TRUE(IsShift(InboundTable(), 3));
  EXPECT_TRUE(IsShift(OutboundTable(), 0));
}

}  // namespace
