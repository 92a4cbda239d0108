// The 323 numbered texts of the screens and the twelve month names, from language.dat.
#pragma once

#include <string>
#include <vector>

namespace config {

inline constexpr int kLanguageTextCount = 323;
inline constexpr int kLanguageTextLength = 80;

// Reads the language file; false with the message to show when it is missing or damaged.
bool LoadLanguage(std::string& error, const std::string& fileName = "language.dat");
// The format texts of the last load that held other conversions than their screens give, in number
// order; each was replaced by its English text.
const std::vector<int>& ReplacedFormatTexts();
// Language text n (0..322); an empty text outside that range.
const char* GetLanguageText(int n);
// The name of month m (0 = January), at most three characters.
const char* GetMonthName(int m);
// The length of the longest of language texts first..last (as stored, hot-letter marks included).
int LongestText(int first, int last);
// Installs texts directly (tests); a format text is checked as at load.
void SetLanguageText(int n, const std::string& text);

// "DD Mmm YY  HH:MM" of program seconds, with the language's month names.
std::string FormatFileDate(int64_t seconds);

}  // namespace config
