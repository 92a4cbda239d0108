// Encoded words of Internet header fields read into code page 437 cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/encodedwords.h"

namespace {

TEST(EncodedWords, AreReadIntoCells) {
  struct Case {
    std::string field, shown;
  } cases[] = {
      {"=?ISO-8859-1?Q?J=F6rg_Schmidt?= <jorg@example.de>", "J\x94rg Schmidt <jorg@example.de>"},
      {"=?UTF-8?B?UMOkaXbDpMOk?=", "P\x84iv\x84\x84"},
      {"=?utf-8?q?P=C3=A4iv=C3=A4=C3=A4?=", "P\x84iv\x84\x84"},
      // Adjacent words are joined without the blanks between them; other blanks stay.
      {"Re: =?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=\t =?UTF-8?Q?c?= d", "Re: abc d"},
      {"=?ISO-8859-15?Q?=A4=E4?= =?Windows-1252?Q?=80=FC?=", "?\x84?\x81"},
      {"=?iso-8859-1*fi?Q?=E4?=", "\x84"},
      // Not known or not well formed: as it stands.
      {"=?KOI8-R?Q?=C1?=", "=?KOI8-R?Q?=C1?="},
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
      {"=?UTF-8?Q?a b?=", "=?UTF-8?Q?a b?="},
      {"=?UTF-8?Q?=Z1?=", "=?UTF-8?Q?=Z1?="},
      {"=?UTF-8?B?@@@@?=", "=?UTF-8?B?@@@@?="},
      {"=?UTF-8?Q?cut", "=?UTF-8?Q?cut"},
      {"x =?", "x =?"},
      {"Plain subject", "Plain subject"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DecodeEncodedWords(c.field), c.shown) << c.field;
}

TEST(EncodedWords, GoBackToABoardDecodedOnlyWhenThatIsAscii) {
  EXPECT_EQ(platform::DecodedWhenAscii("Re: =?UTF-8?Q?Plain?="), "Re: Plain");
  EXPECT_EQ(platform::DecodedWhenAscii("Re: =?UTF-8?Q?P=C3=A4?="), "Re: =?UTF-8?Q?P=C3=A4?=");
}

}  // namespace
