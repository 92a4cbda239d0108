#include "config/language.h"

#include <array>
#include <cstring>
#include <sstream>
#include <vector>

#include "config/configuration.h"
#include "config/languageformats.h"
#include "config/textfile.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace config {
namespace {

LanguageState& Language() { return Configuration().language; }

// A format text whose conversions are not the ones its screen gives becomes the English text.
bool FitFormatText(int n, std::string& text) {
  const FormatTextRow* row = FindFormatText(n);
  if (!row || FormatHasKinds(text.c_str(), row->conversions)) return true;
  text = row->english;
  return false;
}

}  // namespace

bool LoadLanguage(std::string& error, const std::string& fileName) {
  LanguageState loaded;
  platform::File f(fileName, "rb");
  if (!f) {
    error = "Language file 'language.dat' not found!";
    return false;
  }
  int count = 0;
  while (count < kLanguageTextCount) {
    auto line = ReadTextLine(f);
    if (!line) break;
    if (line->empty() || (*line)[0] == ';') continue;
    if (line->size() > size_t(kLanguageTextLength)) line->resize(kLanguageTextLength);
    loaded.texts[count++] = *line;
  }
  if (count < kLanguageTextCount) {
    error = "Corrupted language file (lines missing)!";
    return false;
  }
  for (const FormatTextRow& row : FormatTextRows())
    if (!FitFormatText(row.number, loaded.texts[size_t(row.number)])) loaded.replacedFormats.push_back(row.number);
  std::istringstream words(loaded.texts[8]);
  std::string word;
  int months = 0;
  while (months < 12 && words >> word) {
    // A longer name would not fit the three-letter column of the date displays.
    loaded.months[months++] = word.substr(0, 3);
  }
  if (months < 12) {
    error = "Corrupted language file: Something wrong with month names";
    return false;
  }
  Language() = std::move(loaded);
  return true;
}

const char* GetLanguageText(int n) {
  if (n < 0 || n >= kLanguageTextCount) return "";
  return Language().texts[n].c_str();
}

const char* GetMonthName(int m) {
  if (m < 0 || m >= 12) return "";
  return Language().months[m].c_str();
}

void SetLanguageText(int n, const std::string& text) {
  if (n < 0 || n >= kLanguageTextCount) return;
  Language().texts[n] = text.substr(0, kLanguageTextLength);
  FitFormatText(n, Language().texts[n]);
  if (n == 8) {
    std::istringstream words(text);
    std::string word;
    for (int m = 0; m < 12 && words >> word; ++m) Language().months[m] = word.substr(0, 3);
  }
}

const std::vector<int>& ReplacedFormatTexts() { return Language().replacedFormats; }

int LongestText(int first, int last) {
  size_t longest = 0;
  for (int n = first; n <= last; ++n) longest = std::max(longest, std::strlen(GetLanguageText(n)));
  return int(longest);
}

std::string FormatFileDate(int64_t seconds) {
  std::tm tm = platform::BreakDown(seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d %-3.3s %02d  %02d:%02d", tm.tm_mday, GetMonthName(tm.tm_mon),
                tm.tm_year % 100, tm.tm_hour, tm.tm_min);
  return buffer;
}

}  // namespace config
