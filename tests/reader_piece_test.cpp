// The quick look for a pattern's piece through the upper-case copy of a text gives what the Horspool
// search gives, for every byte value and every length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/searchtext.h"

namespace {

TEST(SearchPieceTest, TheUpperCaseCopyFindsWhatTheHorspoolSearchFinds) {
  std::string every;
  for (int c = 0; c < 256; ++c) every += char(c);
  std::string upper;
  reader::UpperCaseCopy(every, upper);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(uint8_t(upper[size_t(c)]), c >= 'a' && c <= 'z' ? c - 32 : c) << c;

  const std::vector<std::string> texts = {"", "a", "zebra", "A ZeBrA in the text", "\xe4zebr\xe1 zebr@ ZEBRA",
                                          "line one\rline two of the Lighthouse\r", every + "Zebra" + every,
                                          "`{@[ zebr", "xzebraZEBRAx"};
  const std::vector<std::pair<const char*, const char*>> patterns = {
      {"zebra", ""}, {"zebra", "@"}, {"ZEBRA", "@"}, {"lighthouse", ""}, {"a", ""}, {"of the", "!"}, {"\xe4", ""},
      {"`{", ""}, {"@[", "@"}};
  for (const std::string& text : texts) {
    reader::UpperCaseCopy(text, upper);
    for (const auto& [string, options] : patterns) {
      const reader::SearchPattern p = reader::MakePattern(string, options);
      EXPECT_EQ(p.PieceIn(text, upper), p.PieceIn(text)) << string << " in " << text;
    }
  }
}

}  // namespace
