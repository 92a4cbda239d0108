// The "Date:" header of an Internet message in the program's own date form, and the month names it uses.
#pragma once

#include <string>
#include <string_view>

namespace formats::soup {

// "Sun, 03 Jan 2027 00:15:30 +0100" gives "03 Jan 27 00:15:30", the time as the sender wrote it; a date
// that does not parse comes back as it stands.
std::string ShownDate(std::string_view header);

// The English three-letter name of a month (0 = January) as Internet dates write it.
const char* InternetMonthName(int month);

}  // namespace formats::soup
