// Checks the shipped language and colour files: counts, lengths, hot letters, answer keys,
// format placeholders and colours, read the way the program and the installer read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/colourentry.h"

namespace {

constexpr int kTexts = 323;
constexpr int kColours = 126;

std::string DataPath(const std::string& name) { return std::string(COR_SOURCE_DIR) + "/data/" + name; }

// The file's lines with their CR and LF removed.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::string line;
  for (char ch : all) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The program's rule: a line that is empty or starts with ";" is a comment.
std::vector<std::string> TextLines(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines)
    if (!line.empty() && line[0] != ';') texts.push_back(line);
  return texts;
}

// The installer's rule: after leading blanks, neither empty nor starting with ";".
int InstallerEntryCount(const std::vector<std::string>& lines) {
  int count = 0;
  for (const auto& line : lines) {
    size_t i = line.find_first_not_of(' ');
    if (i != std::string::npos && line[i] != ';') ++count;
  }
  return count;
}

// The printf conversions of a text, each as written ("%02d"); "%%" is not one.
std::vector<std::string> Placeholders(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::string("-+ #0123456789.lhz").find(text[j]) != std::string::npos) ++j;
    found.push_back(text.substr(i, j < text.size() ? j - i + 1 : j - i));
    i = j;
  }
  return found;
}

// The hot character of a menu text, upper-cased; 0 without one.
char HotLetter(const std::string& text) {
  size_t at = text.find('~');
  if (at == std::string::npos || at + 1 >= text.size()) return 0;
  return char(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

struct LanguageFile {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> texts;
};

class ShippedLanguageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"language.eng", "language.fin"}) {
      LanguageFile file{name, ReadLines(DataPath(name)), {}};
      file.texts = TextLines(file.lines);
      files_.push_back(file);
    }
  }
  std::vector<LanguageFile> files_;
};

TEST_F(ShippedLanguageFiles, HoldExactlyTheTextsBothReadersCount) {
  for (const auto& file : files_) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(int(file.texts.size()), kTexts);
    EXPECT_EQ(InstallerEntryCount(file.lines), kTexts);
    for (size_t n = 0; n < file.texts.size(); ++n) {
      EXPECT_LE(file.texts[n].size(), 80u) << "text " << n;
      EXPECT_NE(file.texts[n].find_first_not_of(' '), std::string::npos) << "text " << n << " is blank";
      size_t tilde = file.texts[n].rfind('~');
      if (tilde != std::string::npos) {
        EXPECT_LT(tilde + 1, file.texts[n].size()) << "text " << n;
      }
    }
  }
}

TEST_F(ShippedLanguageFiles, MonthNamesAreTwelveShortWords) {
  for (const auto& file : files_) {
    SCOPED_TRACE(file.name);
    std::istringstream words(file.texts.at(8));
    std::vector<std::string> months((std::istream_iterator<std::string>(words)), std::istream_iterator<std::string>());
    ASSERT_EQ(months.size(), 12u);
    for (const auto& month : months) EXPECT_LE(month.size(), 3u) << month;
  }
}

TEST_F(ShippedLanguageFiles, HotLettersDifferWithinEachMenu) {
  struct Menu {
    const char* what;
    std::vector<int> texts;
    std::string reserved;  // letters the screen already gives another meaning
  };
  std::vector<int> entryOptions = {137, 138, 139, 140, 141, 142, 143, 145, 146, 147, 148,
                                   149, 150, 151, 152, 153, 280, 281};
  const std::vector<Menu> menus = {
      {"main menu", {1, 2, 3, 4}, "J"},
      {"quit question", {6, 7}, "J"},
      {"packet menu", {12, 13, 14, 15, 16, 17, 18}, "J"},
      {"delete window", {30, 31}, "J"},
      {"close window", {49, 50, 51, 52, 240}, "J"},
      {"reply packet found", {59, 60, 61}, "J"},
      {"PGP options", {185, 186, 187, 188}, "J"},
      {"reply-building menu", {205, 206, 207, 208, 209}, "J"},
      {"door options", {221, 222, 223, 224, 225, 226}, "J"},
      {"offline configuration menu", {227, 228, 229, 230, 231, 232}, "J"},
      {"OMEN menu", {236, 237, 238, 239}, "J"},
      {"message entry header", entryOptions, "AJ"},
      {"after-edit menu", {160, 161, 162, 163, 146, 147, 148, 150, 151, 152, 280}, "J"},
      {"save dialog", {116}, "J"},
      {"search dialog", {265}, "J"},
  };
  for (const auto& file : files_) {
    for (const auto& menu : menus) {
      SCOPED_TRACE(std::string(file.name) + ", " + menu.what);
      std::map<char, int> used;
      for (int n : menu.texts) {
        const std::string& text = file.texts.at(n);
        EXPECT_EQ(std::count(text.begin(), text.end(), '~'), 1) << "text " << n;
        char hot = HotLetter(text);
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(hot))) << "text " << n;
        EXPECT_EQ(menu.reserved.find(hot), std::string::npos) << "text " << n << " uses " << hot;
        auto [it, fresh] = used.emplace(hot, n);
        EXPECT_TRUE(fresh) << "texts " << it->second << " and " << n << " share " << hot;
      }
    }
  }
}

// Visible length (hot-letter marks not counted).
size_t Visible(const std::string& text) { return text.size() - size_t(std::count(text.begin(), text.end(), '~')); }

TEST_F(ShippedLanguageFiles, TextsFitTheRoomTheirScreensGive) {
  struct Room {
    std::vector<int> texts;
    size_t width;
    const char* where;
  };
  const std::vector<Room> rooms = {
      {{12, 13, 14, 15, 16, 17, 18}, 30, "packet menu bar, columns 45-75"},
      {{40, 41, 42, 43, 44, 45, 46}, 11, "packet information labels before the values at column 19"},
      {{47}, 17, "replies value in the packet information window"},
      {{30, 31}, 18, "delete window entries before the file name"},
      {{73, 74, 75, 76}, 7, "reader header labels before column 8"},
      {{77, 78}, 10, "reader header labels at column 48"},
      {{126, 127, 128, 129, 130, 131, 294}, 5, "entry labels beside the 72-column fields"},
      {{106, 107}, 5, "tagline edit labels beside the 68-column fields"},
      {{193, 194, 195, 196, 197}, 8, "reply viewer labels before column 9"},
      {{198}, 9, "reply viewer date label before column 60"},
      {{282, 283, 284, 285, 286, 287}, 10, "address entry labels beside the 66-column fields"},
      {{83}, 50, "empty area window"},
      {{98}, 30, "reply-marked notice, columns/2-15 to columns/2+16"},
      {{68}, 9, "area tag column of the title scan"},
      {{70, 71}, 12, "sender and addressee columns of the title scan"},
      {{245}, 20, "label left of the check box at column 26"},
      {{321, 322}, 70, "key help on a bottom frame"},
      {{292}, 38, "host information list, columns 36-77"},
  };
  for (const auto& file : files_)
    for (const auto& room : rooms)
      for (int n : room.texts)
        EXPECT_LE(Visible(file.texts.at(n)), room.width) << file.name << " text " << n << ": " << room.where;
}

TEST_F(ShippedLanguageFiles, HeadingsLineUpWithTheirColumns) {
  // Offsets from the heading's own column where a word must start (left) or end (right).
  struct Heading {
    int text;
    std::vector<size_t> starts;
    std::vector<size_t> ends;
  };
  const std::vector<Heading> headings = {
      {10, {0, 9, 15, 56, 62, 68}, {40, 48, 54}},  // packet list rows
      {62, {6}, {4}},                              // area list: number, title
      {63, {}, {4, 10, 18}},                       // area list counts at columns-22
      {99, {6, 12}, {4}},                          // area pickers: number, type, title
      {101, {6, 13, 55}, {4}},                     // netmail picker: number, type, title, tag
      {264, {0, 33}, {}},                          // search dialog: strings, options
  };
  auto wordStarts = [](const std::string& s, size_t i) { return s[i] != ' ' && (i == 0 || s[i - 1] == ' '); };
  auto wordEnds = [](const std::string& s, size_t i) { return s[i] != ' ' && (i + 1 == s.size() || s[i + 1] == ' '); };
  for (const auto& file : files_) {
    for (const auto& h : headings) {
      const std::string& text = file.texts.at(h.text);
      for (size_t at : h.starts)
        EXPECT_TRUE(at < text.size() && wordStarts(text, at)) << file.name << " text " << h.text << " offset " << at;
      for (size_t at : h.ends)
        EXPECT_TRUE(at < text.size() && wordEnds(text, at)) << file.name << " text " << h.text << " offset " << at;
    }
  }
}

TEST_F(ShippedLanguageFiles, TextsFollowedDirectlyByAValueEndWithABlank) {
  // The screens append a name or value right after these texts.
  for (const auto& file : files_)
    for (int n : {30, 31, 48, 55, 121, 133, 221, 222, 223, 224, 225, 226, 246})
      EXPECT_EQ(file.texts.at(n).back(), ' ') << file.name << " text " << n;
}

TEST_F(ShippedLanguageFiles, AnswerKeysAreTwoDifferentLetters) {
  for (const auto& file : files_) {
    for (int n : {37, 84, 132, 174, 243}) {
      const std::string& keys = file.texts.at(n);
      ASSERT_EQ(keys.size(), 2u) << file.name << " text " << n;
      for (char key : keys) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(key))) << file.name << " text " << n;
      EXPECT_NE(std::toupper(keys[0]), std::toupper(keys[1])) << file.name << " text " << n;
    }
  }
}

TEST_F(ShippedLanguageFiles, FormatTextsCarryTheirCallersPlaceholders) {
  // What the screens feed each format text; every other text must hold no conversion.
  const std::map<int, std::vector<std::string>> expected = {
      {25, {"%u"}},  {26, {"%u"}},  {28, {"%u"}},  {53, {"%s"}},
      {57, {"%s", "%02d", "%s", "%02d", "%02d", "%02d"}},
      {86, {"%d"}},  {87, {"%u"}},  {90, {"%u"}},  {91, {"%u"}},  {96, {"%d"}},  {97, {"%u"}},
      {122, {"%s"}}, {123, {"%s"}}, {124, {"%s"}}, {125, {"%s"}}, {154, {"%s"}}, {176, {"%2d"}},
      {199, {"%s"}}, {295, {"%s"}}, {296, {"%s"}}, {311, {"%d"}}, {312, {"%u"}},
  };
  for (const auto& file : files_) {
    for (int n = 0; n < kTexts; ++n) {
      auto it = expected.find(n);
      std::vector<std::string> want = it == expected.end() ? std::vector<std::string>{} : it->second;
      EXPECT_EQ(Placeholders(file.texts.at(n)), want) << file.name << " text " << n;
    }
  }
  for (int n = 0; n < kTexts; ++n)
    EXPECT_EQ(Placeholders(files_[0].texts.at(n)), Placeholders(files_[1].texts.at(n))) << "text " << n;
}

TEST_F(ShippedLanguageFiles, FinnishIsWrittenInCodePage437) {
  const auto& fin = files_[1];
  std::string all;
  for (const auto& text : fin.texts) all += text;
  EXPECT_NE(all.find('\x84'), std::string::npos);  // a-umlaut
  EXPECT_NE(all.find('\x94'), std::string::npos);  // o-umlaut
  EXPECT_EQ(all.find('\xC3'), std::string::npos);  // no UTF-8 lead byte of an umlaut
  for (const auto& text : files_[0].texts)
    for (char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 128) << "English is plain ASCII: " << text;
}

struct Colour {
  int fg;
  int bg;
};

// The program's rule: a colour line starts with two decimal integers separated by white space
// (a leading blank already makes it a skipped line).
std::vector<Colour> ReadColours(const std::vector<std::string>& lines, int& extraLines) {
  std::vector<Colour> colours;
  extraLines = 0;
  for (const auto& line : lines) {
    Colour c{};
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    if (std::sscanf(line.c_str(), "%d %d", &c.fg, &c.bg) != 2) continue;
    if (int(colours.size()) < kColours)
      colours.push_back(c);
    else
      ++extraLines;
  }
  return colours;
}

TEST(ShippedColourFile, HoldsOneReadableColourPerEntry) {
  auto lines = ReadLines(DataPath("colors.cfg"));
  int extra = 0;
  auto colours = ReadColours(lines, extra);
  ASSERT_EQ(int(colours.size()), kColours);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(InstallerEntryCount(lines), kColours);
  for (int n = 0; n < kColours; ++n) {
    EXPECT_TRUE(colours[n].fg >= 0 && colours[n].fg <= 15 && colours[n].bg >= 0 && colours[n].bg <= 15) << n;
    EXPECT_NE(colours[n].fg, colours[n].bg) << "entry " << n << " is invisible";
  }

  using config::ColourEntry;
  auto colour = [&](ColourEntry e) { return colours[size_t(e)]; };
  // Selection bars against the rows they move over.
  for (auto [bar, row] : {std::pair{ColourEntry::MenuBar, ColourEntry::WindowText},
                          {ColourEntry::PacketListBar, ColourEntry::PacketListRow},
                          {ColourEntry::HostListBar, ColourEntry::HostListDescription},
                          {ColourEntry::QuitBar, ColourEntry::ErrorText},
                          {ColourEntry::DialogBar, ColourEntry::DialogText},
                          {ColourEntry::ListBar, ColourEntry::ListRow},
                          {ColourEntry::AreaPickBar, ColourEntry::AreaPickText},
                          {ColourEntry::AreaListBar, ColourEntry::AreaListNumber},
                          {ColourEntry::TaglineBar, ColourEntry::TaglineText}})
    EXPECT_NE(colour(bar).bg, colour(row).bg) << "bar " << int(bar) << " vs row " << int(row);
  // Reader line kinds: plain, quote, tagline, tear line, origin, kludge all differ.
  std::set<int> kinds;
  for (ColourEntry e : {ColourEntry::ReaderText, ColourEntry::ReaderQuote, ColourEntry::ReaderTagline,
                        ColourEntry::ReaderTearLine, ColourEntry::ReaderOrigin, ColourEntry::ReaderKludge})
    kinds.insert(colour(e).bg * 16 + colour(e).fg);
  EXPECT_EQ(kinds.size(), 6u);
  // Alert windows stand out from dialogs.
  EXPECT_NE(colour(ColourEntry::ErrorFrame).bg, colour(ColourEntry::DialogFrame).bg);
}

}  // namespace
