#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/textfile.h"
#include "support/fixture.h"

using namespace config;
using testsupport::TempDir;

namespace {

// A language file of count texts ("Text N"), text 8 holding the given month names.
std::string LanguageFile(int count, const std::string& months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec",
                         bool finalNewline = true) {
  std::string out = "; comment\n\n";
  for (int n = 0; n < count; ++n) {
    out += n == 8 ? months : "Text " + std::to_string(n);
    if (n + 1 < count || finalNewline) out += "\r\n";
    if (n == 100) out += ";between\n\n";
  }
  return out;
}

std::string Write(const TempDir& dir, const std::string& name, const std::string& content) {
  std::ofstream(dir.file(name), std::ios::binary) << content;
  return dir.file(name);
}

}  // namespace

TEST(LanguageFile, LoadsTextsAndMonths) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(LoadLanguage(error, Write(dir, "language.dat", LanguageFile(323, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", false))));
  EXPECT_STREQ(GetLanguageText(0), "Text 0");
  EXPECT_STREQ(GetLanguageText(322), "Text 322");
  EXPECT_STREQ(GetLanguageText(101), "Text 101");
  EXPECT_STREQ(GetMonthName(11), "Dec");
  EXPECT_STREQ(GetLanguageText(323), "");
}

TEST(LanguageFile, FailuresGiveTheirMessages) {
  TempDir dir;
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {LanguageFile(322), "Corrupted language file (lines missing)!"},
      {LanguageFile(323, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov"),
       "Corrupted language file: Something wrong with month names"},
      {"", "Corrupted language file (lines missing)!"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadLanguage(error, Write(dir, "language.dat", c.content)));
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  EXPECT_FALSE(LoadLanguage(error, dir.file("missing.dat")));
  EXPECT_EQ(error, "Language file 'language.dat' not found!");
}

TEST(LanguageFile, LongLinesAndMonthNamesAreCut) {
  TempDir dir;
  std::string content = LanguageFile(323, "January February Mar Apr May Jun Jul Aug Sep Oct Nov Dec Extra");
  // Text 0 of 100 characters and text 1 of 300 characters with binary bytes: each is still one text.
  std::string longText(100, 'a'), longer(300, '\x01');
  content.replace(content.find("Text 0\r\n"), 8, longText + "\r\n");
  content.replace(content.find("Text 1\r\n"), 8, longer + "\r\n");
  std::string error;
  ASSERT_TRUE(LoadLanguage(error, Write(dir, "language.dat", content))) << error;
  EXPECT_EQ(std::string(GetLanguageText(0)), std::string(80, 'a'));
  EXPECT_EQ(std::string(GetLanguageText(1)), std::string(80, '\x01'));
  EXPECT_STREQ(GetLanguageText(2), "Text 2");
  EXPECT_STREQ(GetMonthName(0), "Jan");
  EXPECT_STREQ(GetMonthName(1), "Feb");
}

// A user's own translation: format texts with other conversions than the screens give are replaced by
// the English ones at load, and the right ones stay, whatever flags and widths they use.
TEST(LanguageFile, FormatTextsWithOtherConversionsBecomeEnglish) {
  const struct {
    int text;
    std::string translated;
    bool kept;
  } cases[] = {
      {28, "%s%s%s%n", false},
      {28, "Konferenssi %u", true},
      {28, "Konferenz %lu", false},          // a length modifier
      {28, "Conf %*d", false},               // a width from the arguments
      {28, "Conf %1$u", false},              // a numbered argument
      {28, "Conf %999999d", false},          // a width past two digits
      {28, "Conference", false},             // the number is missing
      {28, "100%% %u", true},
      {53, "Kuvaus: %-20.12s", true},
      {57, "%s %2d %s %02d %02d:%02d", true},
      {57, "%s %02d %02d %s %02d:%02d", false},  // the month name moved
      {122, "%s%s", false},
      {123, "Reply %", false},                // a conversion cut short
      {154, "Area %d is read-only", false},
      {312, "%x removed", true},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.translated);
    std::string content = LanguageFile(323);
    const std::string was = "Text " + std::to_string(c.text) + "\r\n";
    content.replace(content.find(was), was.size(), c.translated + "\r\n");
    std::string error;
    ASSERT_TRUE(LoadLanguage(error, Write(dir, "language.dat", content))) << error;
    EXPECT_EQ(GetLanguageText(c.text), c.kept ? c.translated : std::string(FindFormatText(c.text)->english));
    const std::vector<int>& replaced = ReplacedFormatTexts();
    EXPECT_EQ(std::count(replaced.begin(), replaced.end(), c.text), c.kept ? 0 : 1);
  }
}

TEST(LanguageFile, FormattingGivesTheArgumentsOrTheTextAsItStands) {
  TempDir dir;
  std::string content = LanguageFile(323);
  content.replace(content.find("Text 28\r\n"), 9, "%s%s%s%n\r\n");
  content.replace(content.find("Text 53\r\n"), 9, "Kuvaus: %s\r\n");
  std::string error;
  ASSERT_TRUE(LoadLanguage(error, Write(dir, "language.dat", content)));
  EXPECT_EQ(FormatLanguageText(28, 7u), "Conference 7");
  EXPECT_EQ(FormatLanguageText(53, std::string(300, 'x')), "Kuvaus: " + std::string(300, 'x'));
  EXPECT_EQ(FormatLanguageText(57, "P.001", 3, "Mar", 24, 9, 5), "Reply packet P.001 dated 03 Mar 24 09:05");
  // Arguments that are not those of the text, and a text that is no format, are not formatted.
  EXPECT_EQ(FormatLanguageText(53, 5), "Kuvaus: %s");
  EXPECT_EQ(FormatLanguageText(0, "x"), "Text 0");
}

TEST(LanguageFile, TheShippedFilesNeedNoEnglishText) {
  for (const char* name : {"language.eng", "language.fin"}) {
    std::string error;
    ASSERT_TRUE(LoadLanguage(error, testsupport::SourcePath(std::string("data/") + name))) << error;
    EXPECT_TRUE(ReplacedFormatTexts().empty()) << name;
    if (std::string(name) != "language.eng") continue;
    for (const FormatTextRow& row : FormatTextRows()) EXPECT_STREQ(GetLanguageText(row.number), row.english);
  }
}

TEST(ColourFile, ReadsEntriesAndSkipsOddLines) {
  TempDir dir;
  std::string content = "; colours\n15 1\n15 16\n7\n\nx 1\n 3 4\n";
  for (int i = 2; i < 125; ++i) content += "7 0 ; entry\n";
  content += "99999999999999999999 99999999999999999999\n";  // past long: the low byte of what strtol gives
  std::string error;
  ASSERT_EQ(LoadColours(error, Write(dir, "colors.cfg", content)), ColourLoadFailure::None);
  EXPECT_EQ(GetColour(ColourEntry::TitleBar), 0x1F);
  EXPECT_EQ(GetColour(ColourEntry::TitleClock), 0x0F);  // the background overflows out of the byte
  EXPECT_EQ(GetColour(ColourEntry::Background), 0x07);
  EXPECT_EQ(GetColour(ColourEntry(125)), 0xEF);

  content = "15 1\n";
  EXPECT_EQ(LoadColours(error, Write(dir, "colors.cfg", content)), ColourLoadFailure::LinesMissing);
  EXPECT_EQ(error, "Corrupted color configuration file (lines missing)!");
  EXPECT_EQ(GetColour(ColourEntry::TitleBar), 0x1F) << "a failed load leaves the table alone";
  EXPECT_EQ(LoadColours(error, dir.file("none.cfg")), ColourLoadFailure::NotFound);
  EXPECT_EQ(error, "Color configuration file 'colors.cfg' not found!");
}

TEST(KeyValueLines, ReadStringsNumbersAndFlags) {
  EXPECT_EQ(KeyValueString("Name = \t John Doe", 80), "John Doe");
  EXPECT_EQ(KeyValueString("Name=abcdef", 4), "abc");
  EXPECT_EQ(KeyValueString("no equals sign", 80), "");
  EXPECT_EQ(KeyValueNumber("Count = 1234"), 1234);
  EXPECT_EQ(KeyValueNumber("Count = 70000"), uint16_t(70000));
  EXPECT_EQ(KeyValueNumber("Count"), 0);
  for (const char* yes : {"A=y", "A= Yes", "A=\ttrue", "A=1"}) EXPECT_TRUE(KeyValueYesNo(yes)) << yes;
  for (const char* no : {"A=n", "A=", "A", "A=0", "A=x"}) EXPECT_FALSE(KeyValueYesNo(no)) << no;
}

TEST(FileDate, UsesTheMonthNames) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(LoadLanguage(error, Write(dir, "language.dat", LanguageFile(323))));
  // 2026-12-22 13:05:09
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 22;
  tm.tm_hour = 13;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  EXPECT_EQ(FormatFileDate(platform::FromBreakDown(tm)), "22 Dec 26  13:05");
}
