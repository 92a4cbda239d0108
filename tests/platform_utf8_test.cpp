// UTF-8 read into code page 437 cells: valid, invalid and cut sequences, and the check over pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/utf8.h"

namespace {

TEST(Utf8ToCp437, EachCharacterTakesOneCell) {
  const struct {
    const char* utf8;
    const char* cells;
  } cases[] = {
      {"plain ASCII\x01kludge", "plain ASCII\x01kludge"},
      {"caf\xC3\xA9 \xC3\xBC\xC3\x9F", "caf\x82 \x81\xE1"},            // é ü ß
      {"\xE2\x94\x80\xE2\x94\x82\xE2\x94\x8C\xE2\x96\x91", "\xC4\xB3\xDA\xB0"},  // ─│┌░
      {"\xCE\xB1\xCF\x80", "\xE0\xE3"},                                // α π
      {"\xE6\xBC\xA2 \xE2\x82\xAC \xF0\x9F\x98\x80", "? ? ?"},         // 漢 € 😀: none in 437
      {"\x82\xA4", "??"},                                              // code page 437 bytes: no UTF-8
      {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "?? ??? ????"},       // overlong, surrogate, past U+10FFFF
      {"a\xE2\x94" "b", "a?b"},                                        // a sequence cut by another character
      {"end\xF0\x9F\x98", "end?"},                                     // cut by the end of the text
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Utf8ToCp437(c.utf8), c.cells) << c.utf8;
}

TEST(Utf8Check, ValidTextWithMultibyteSequencesAcrossPieces) {
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x94\x80";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    platform::Utf8Check check;
    check.Feed(reinterpret_cast<const uint8_t*>(text.data()), cut);
    check.Feed(reinterpret_cast<const uint8_t*>(text.data()) + cut, text.size() - cut);
    EXPECT_TRUE(check.HoldsUtf8()) << cut;
  }
  const struct {
    const char* text;
    bool utf8;
  } cases[] = {{"only ASCII", false}, {"Gr\xFC\xDF" "e", false}, {"cut \xC3", false}, {"\xE2\x82\xAC 5", true}};
  for (const auto& c : cases) {
    platform::Utf8Check check;
    check.Feed(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text));
    EXPECT_EQ(check.HoldsUtf8(), c.utf8) << c.text;
  }
}

}  // namespace
