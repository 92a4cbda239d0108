// A message's character-set line in the reader: a line naming a table of tables.dat shows that message with
// it, the next message without one gets the preference's table back; a UTF-8 text is shown in cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/tablesfile.h"
#include "tests/support/reader_fixture.h"

namespace {

using testsupport::BwMsg;
using testsupport::OneArea;
using testsupport::ReaderTest;

class CharsetReaderTest : public ReaderTest {
 protected:
  // The byte shown after "caf" on the screen, 0 when no row shows it.
  int ShownAfterCaf() {
    for (int y = 1; y <= console().Rows(); ++y) {
      const std::string row = Shown(y);
      const size_t at = row.find("caf");
      if (at != std::string::npos && at + 3 < row.size()) return uint8_t(row[at + 3]);
    }
    return 0;
  }
  // Message n (1-based) as the reader shows it, reached with Right from the first.
  int ShownAfterCafIn(int n) {
    for (int i = 1; i < n; ++i) Ext(ui::scan::Right);
    EXPECT_FALSE(Read(1));
    EXPECT_EQ(ShownAt(8, 2, 3), std::to_string(n) + "/4");
    return ShownAfterCaf();
  }
};

TEST_F(CharsetReaderTest, CharsetLineSwitchesTheInboundTableForItsMessageOnly) {
  // The shipped tables and "MARK", the preference's inbound table, which shows 0x82 as "X".
  std::vector<config::TranslationRecord> tables = config::ShippedTranslationTables();
  tables.push_back(config::NewTranslationRecord(config::kTableInbound));
  platform::SetFieldText(tables.back().name, "MARK");
  tables.back().map[0x82] = 'X';
  std::ofstream out("tables.dat", std::ios::binary);
  for (const auto& r : tables) out.write(reinterpret_cast<const char*>(&r), sizeof r);
  out.close();
  config::PreferenceRecord prefs = config::BuiltInPreferences();
  prefs.readFlags = prefs.readFlags & ~config::kPrefAutoTitleScan;
  prefs.readSort = 0;
  platform::SetFieldText(prefs.inboundTable, "MARK");
  config::SavePreferences(1, "", "", prefs);
  config::ResetPreferences();

  const builders::BwPacket p = OneArea({BwMsg("A", "B", "Latin", "\x01" "CHRS: LATIN-1 2\ncaf\xE9\n"),
                                        BwMsg("A", "B", "Plain", "caf\x82\n"),
                                        BwMsg("A", "B", "Unknown", "\x01" "CHRS: NOSUCH 2\ncaf\x82\n"),
                                        BwMsg("A", "B", "Utf8", "\x01" "CHRS: UTF-8 4\ncaf\xC3\xA9 \xE2\x94\x80\n")});
  // Each message reached from the first: Latin-1 through its own table; the next one through the
  // preference's table again; a set without a table through the preference's; UTF-8 in cells, which no
  // table changes.
  const int expected[] = {0x82, 'X', 'X', 0x82};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    OpenCurrent(p);
    EXPECT_EQ(ShownAfterCafIn(n), expected[n - 1]);
    Current().Close();
    model::CurrentPacket().reset();
  }
}

}  // namespace
