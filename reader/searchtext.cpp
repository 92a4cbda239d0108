#include "reader/searchtext.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "config/colours.h"
#include "reader/readingstate.h"
#include "ui/screen.h"

namespace reader {
namespace {

bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c > 126;
}

char Fold(char c, bool ignoreCase) { return ignoreCase && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool BoundaryBefore(std::string_view text, size_t at) { return at == 0 || !IsWordChar((unsigned char)text[at - 1]); }
bool BoundaryAfter(std::string_view text, size_t end) {
  return end >= text.size() || !IsWordChar((unsigned char)text[end]);
}

// How many characters of string from `from` on equal text from `at` on (stopping at the end of either).
size_t MatchedLength(std::string_view string, size_t from, std::string_view text, size_t at, bool ignoreCase) {
  size_t n = 0;
  while (from + n < string.size() && at + n < text.size() &&
         Fold(string[from + n], ignoreCase) == Fold(text[at + n], ignoreCase))
    ++n;
  return n;
}

// The next place from `at` on where text holds the first character of the string.
size_t NextCandidate(std::string_view text, size_t at, char first, bool ignoreCase) {
  if (at >= text.size()) return std::string_view::npos;
  const char upper = Fold(first, ignoreCase);
  const char lower = ignoreCase && upper >= 'A' && upper <= 'Z' ? char(upper - 'A' + 'a') : upper;
  if (upper == lower) {
    const void* hit = std::memchr(text.data() + at, upper, text.size() - at);
    return hit ? size_t(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
  }
  // With the 0x20 bit set, either case of the letter becomes its lower case, and no other character does.
  for (size_t i = at; i < text.size(); ++i)
    if (char(text[i] | 0x20) == lower) return i;
  return std::string_view::npos;
}

// The rest of the string from `from` on, at the start of line `line` and the lines after it: a hit that
// went on from the end of a line where the string holds a blank.
bool MatchGoesOn(const SearchPattern& p, size_t from, uint32_t line, uint32_t count, SearchText& text) {
  for (;;) {
    if (from == p.text.size()) return true;
    if (line > count) return false;
    const std::string_view l = text.Line(line);
    const size_t n = MatchedLength(p.text, from, l, 0, p.ignoreCase);
    if (from + n == p.text.size()) return !p.wholeWord || BoundaryAfter(l, n);
    if (n < l.size() || p.text[from + n] != ' ') return false;
    from += n + 1;
    ++line;
  }
}

// Whether the pattern has a hit starting in line n; the lines after it are read only for a hit that goes
// on past the line's end, and line is then kept in kept (the text's buffer holds the others).
bool HitInLine(const SearchPattern& p, std::string_view& line, std::string& kept, uint32_t n, uint32_t count,
               SearchText& text) {
  for (size_t at = NextCandidate(line, 0, p.text[0], p.ignoreCase); at != std::string_view::npos;
       at = NextCandidate(line, at + 1, p.text[0], p.ignoreCase)) {
    if (p.wholeWord && !BoundaryBefore(line, at)) continue;
    const size_t matched = MatchedLength(p.text, 0, line, at, p.ignoreCase);
    if (matched == p.text.size()) {
      if (!p.wholeWord || BoundaryAfter(line, at + matched)) return true;
      continue;
    }
    if (at + matched < line.size() || p.text[matched] != ' ') continue;
    if (line.data() != kept.data()) {
      kept.assign(line);
      line = kept;
    }
    if (MatchGoesOn(p, matched + 1, n + 1, count, text)) return true;
  }
  return false;
}

}  // namespace

SearchState& Search() { return Reading().search; }

int FindInText(std::string_view string, std::string_view text, bool ignoreCase, bool wholeWord) {
  if (string.empty()) return -1;
  for (size_t at = NextCandidate(text, 0, string[0], ignoreCase); at != std::string_view::npos;
       at = NextCandidate(text, at + 1, string[0], ignoreCase)) {
    if (wholeWord && !BoundaryBefore(text, at)) continue;
    if (MatchedLength(string, 0, text, at, ignoreCase) != string.size()) continue;
    if (wholeWord && !BoundaryAfter(text, at + string.size())) continue;
    return int(at);
  }
  return -1;
}

bool SearchPattern::Searches(char field) const {
  switch (field) {
    case 'F':
      return from;
    case 'T':
      return to;
    case 'S':
      return subject;
    default:
      return body;
  }
}

// Characters as the comparison sees them: upper-cased ASCII letters, or each as it is.
struct FoldTables {
  std::array<uint8_t, 256> upper{}, same{};
  FoldTables() {
    for (int c = 0; c < 256; ++c) {
      same[size_t(c)] = uint8_t(c);
      upper[size_t(c)] = uint8_t(Fold(char(c), true));
    }
  }
};
const FoldTables kFold;

bool SearchPattern::PieceIn(std::string_view text) const {
  const size_t m = piece.size();
  if (m == 0) return true;
  const std::array<uint8_t, 256>& fold = ignoreCase ? kFold.upper : kFold.same;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto* wanted = reinterpret_cast<const uint8_t*>(piece.data());
  const uint8_t last = wanted[m - 1];
  for (size_t i = 0; i + m <= text.size();) {
    const uint8_t c = fold[bytes[i + m - 1]];
    if (c == last) {
      size_t j = m - 1;
      while (j > 0 && fold[bytes[i + j - 1]] == wanted[j - 1]) --j;
      if (j == 0) return true;
    }
    i += skip[c];
  }
  return false;
}

bool SearchPattern::PieceIn(std::string_view text, std::string_view upper) const {
  if (piece.empty()) return true;
  const std::string_view in = ignoreCase ? upper : text;
  return memmem(in.data(), in.size(), piece.data(), piece.size()) != nullptr;
}

void UpperCaseCopy(std::string_view text, std::string& out) {
  out.resize(text.size());
  size_t i = 0;
  // Eight bytes at a time: a byte below 0x80 from 'a' to 'z' loses its 0x20 bit.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    const uint64_t low = word & ~kHigh;
    const uint64_t fromA = low + (0x80 - 'a') * kOnes;      // high bit: at least 'a'
    const uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;  // high bit: past 'z'
    const uint64_t lower = fromA & ~pastZ & ~word & kHigh;
    word -= lower >> 2;
    std::memcpy(out.data() + i, &word, 8);
  }
  for (; i < text.size(); ++i) out[i] = Fold(text[i], true);
}

SearchPattern MakePattern(std::string_view string, std::string_view options) {
  SearchPattern p;
  p.text = std::string(string);
  for (const char c : options) {
    switch (Fold(c, true)) {
      case '!':
        p.wholeWord = true;
        break;
      case '@':
        p.ignoreCase = false;
        break;
      case 'F':
        p.from = false;
        break;
      case 'T':
        p.to = false;
        break;
      case 'S':
        p.subject = false;
        break;
      case 'X':
        p.body = false;
        break;
      default:
        break;
    }
  }
  // The longest blank-free run; the skips cap at 255, which only makes a long piece's steps shorter.
  size_t best = 0, bestLength = 0;
  for (size_t at = 0; at < p.text.size();) {
    const size_t end = std::min(p.text.find(' ', at), p.text.size());
    if (end - at > bestLength) best = at, bestLength = end - at;
    at = end + 1;
  }
  for (size_t i = 0; i < bestLength; ++i) p.piece += Fold(p.text[best + i], p.ignoreCase);
  const size_t m = p.piece.size();
  p.skip.fill(uint8_t(std::min<size_t>(std::max<size_t>(m, 1), 255)));
  for (size_t i = 0; i + 1 < m; ++i) p.skip[uint8_t(p.piece[i])] = uint8_t(std::min<size_t>(m - 1 - i, 255));
  return p;
}

std::vector<SearchPattern> ActivePatterns() {
  const SearchState& s = Search();
  std::vector<SearchPattern> patterns;
  for (int i = 0; i < kSearchStrings; ++i)
    if (!s.strings[size_t(i)].empty()) patterns.push_back(MakePattern(s.strings[size_t(i)], s.options[size_t(i)]));
  return patterns;
}

bool MessageMatches(const std::vector<SearchPattern>& patterns, const MessageFields& fields, SearchText& text,
                    bool& loadFailed) {
  loadFailed = false;
  for (const SearchPattern& p : patterns) {
    auto in = [&p](std::string_view field) { return FindInText(p.text, field, p.ignoreCase, p.wholeWord) >= 0; };
    if ((p.from && in(fields.from)) || (p.to && in(fields.to)) || (p.subject && in(fields.subject))) return true;
  }
  // Each line is read once and tried with every pattern that searches the text; a pattern whose piece is
  // nowhere in the whole text is not tried at all.
  bool wanted = false;
  for (const SearchPattern& p : patterns) wanted = wanted || p.body;
  if (!wanted) return false;
  if (!text.Load()) {
    loadFailed = true;
    return false;
  }
  std::string_view whole;
  const bool quickLook = text.Whole(whole);
  std::vector<const SearchPattern*> body;
  // The text in upper case once, for every pattern where case does not count.
  thread_local std::string upper;
  upper.clear();
  if (quickLook)
    for (const SearchPattern& p : patterns)
      if (p.body && p.ignoreCase) {
        UpperCaseCopy(whole, upper);
        break;
      }
  for (const SearchPattern& p : patterns)
    if (p.body && (!quickLook || p.PieceIn(whole, upper))) body.push_back(&p);
  if (body.empty()) return false;
  const uint32_t count = text.LineCount();
  for (uint32_t n = 1; n <= count; ++n) {
    std::string_view line = text.Line(n);
    std::string kept;
    for (const SearchPattern* p : body)
      if (HitInLine(*p, line, kept, n, count, text)) return true;
  }
  return false;
}

void HighlightHits(int x, int y, std::string_view text, uint8_t attr, char field) {
  std::vector<uint8_t> attrs(text.size(), attr);
  const uint8_t hit = config::GetColour(config::ColourEntry::ReaderSearchHit);
  for (const SearchPattern& p : ActivePatterns()) {
    if (!p.Searches(field)) continue;
    size_t from = 0;
    while (from < text.size()) {
      const int at = FindInText(p.text, text.substr(from), p.ignoreCase, p.wholeWord);
      if (at < 0) break;
      const size_t start = from + size_t(at);
      // A whole word found in the rest of the text must also stand alone in the whole text.
      if (p.wholeWord && !BoundaryBefore(text, start)) {
        from = start + 1;
        continue;
      }
      for (size_t i = start; i < start + p.text.size() && i < text.size(); ++i) attrs[i] = hit;
      from = start + p.text.size();
    }
  }
  for (size_t i = 0; i < text.size(); ++i) ui::PutChar(x + int(i), y, uint8_t(text[i]), attrs[i]);
}

}  // namespace reader
