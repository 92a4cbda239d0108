// The "Date:" header of SOUP messages in the program's own date form.
#include <gtest/gtest.h>

#include "formats/soup/dates.h"
#include "tests/support/fixture.h"

namespace {

class SoupDatesTest : public testsupport::ProgramTest {};

TEST_F(SoupDatesTest, InternetDatesAreShownInTheProgramsForm) {
  struct Case {
    const char* header;
    const char* shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Sun, 03 Jan 2027 00:15:30 +0100", "03 Jan 27 00:15:30"},
           {"3 jan 2027 09:05 GMT", "03 Jan 27 09:05:00"},
           {"  Mon,  4 Jan 99 23:59:59 -0500 (EST)", "04 Jan 99 23:59:59"},
           {"04 Foo 2027 10:00:00", "04 Foo 2027 10:00:00"},
           {"Sun, 03 Jan 2027 00", "Sun, 03 Jan 2027 00"},
           {"yesterday", "yesterday"},
           {"", ""},
       })
    EXPECT_EQ(formats::soup::ShownDate(c.header), c.shown) << c.header;
}

}  // namespace
