// Finding the search strings in a message: the text comparison, the five strings with their option
// letters, a whole message tried against them, and the hits drawn in colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reader {

inline constexpr int kSearchStrings = 5;
inline constexpr size_t kSearchStringLength = 30, kSearchOptionLength = 6;

// The search strings and their option letters ("!" whole words, "@" letter case, "F", "T", "S", "X" skip
// the sender, addressee, subject, text), kept while search mode lasts so that the reader can show the hits.
struct SearchState {
  std::array<std::string, kSearchStrings> strings;
  std::array<std::string, kSearchStrings> options;
  bool fromCurrent = false;  // the search starts at the shown message
  void Clear() {
    for (std::string& s : strings) s.clear();
    for (std::string& o : options) o.clear();
  }
};
SearchState& Search();

// Where string first occurs in text, -1 when it does not (or when string is empty). Without case the
// ASCII letters are compared in upper case; with whole words a hit lies between non-word characters
// (word characters: digits, ASCII letters and every character above 126) or the text's ends.
int FindInText(std::string_view string, std::string_view text, bool ignoreCase, bool wholeWord);

// One search string with what its option letters say.
struct SearchPattern {
  std::string text;
  bool wholeWord = false, ignoreCase = true;
  bool from = true, to = true, subject = true, body = true;  // the fields searched
  bool Searches(char field) const;
  // The longest run of the string without blanks (folded when case does not count), and the skips of a
  // Horspool search for it: a text without it cannot hold the string, whatever its line ends.
  std::string piece;
  std::array<uint8_t, 256> skip{};
  bool PieceIn(std::string_view text) const;
  // The same, given the text also with its ASCII letters in upper case (see UpperCaseCopy), for many
  // patterns tried on one text.
  bool PieceIn(std::string_view text, std::string_view upper) const;
};
SearchPattern MakePattern(std::string_view string, std::string_view options);
// text with a..z in upper case, every other byte as it is, into out.
void UpperCaseCopy(std::string_view text, std::string& out);

// The non-empty strings of the search state as patterns.
std::vector<SearchPattern> ActivePatterns();

// The text of one message as the search reads it: loaded once, when a pattern searches the text.
class SearchText {
 public:
  virtual ~SearchText() = default;
  // False when the text cannot be read.
  virtual bool Load() = 0;
  virtual uint32_t LineCount() = 0;
  // Line n (1-based), valid until the next call.
  virtual std::string_view Line(uint32_t n) = 0;
  // The whole loaded text in one piece, when the text has one (for a quick look before the lines).
  virtual bool Whole(std::string_view&) { return false; }
};

struct MessageFields {
  std::string_view from, to, subject;
};
// Whether any pattern occurs in the sender, addressee, subject or text (each where its options allow).
// loadFailed tells that the text was wanted but could not be read.
bool MessageMatches(const std::vector<SearchPattern>& patterns, const MessageFields& fields, SearchText& text,
                    bool& loadFailed);

// Draws text at (x, y) in attr with every occurrence of every search string that searches field ('F',
// 'T', 'S' or 'X') in the hit colour.
void HighlightHits(int x, int y, std::string_view text, uint8_t attr, char field);

}  // namespace reader
