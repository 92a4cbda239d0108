// Quoting the answered message: every line gets a prefix made from the sender's initials, plain
// paragraphs are re-flowed and quoted lines re-wrapped to 79 columns. Output lines end with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace entry {

// The quote styles, as setup names them; the own prefix shown is for the sender John Smith.
enum QuoteStyle : uint8_t {
  kQuoteInitials = 0,          // "JS>TS>"   JS>
  kQuoteArrows = 1,            // ">>>>>>"   "> "
  kQuoteIndented = 2,          // "TS>>>>"   " JS> "
  kQuoteInitialsIndented = 3,  // " JS> TS>" " JS>"
};

// Reset by MakeQuotePrefix.
struct QuoteState {
  uint8_t style = kQuoteIndented;
  std::string ownPrefix;
  std::string pending;         // words of a plain line that did not fit, waiting for the next line
  std::string previousPrefix;  // the existing prefix of the last quoted line; empty after a plain line
  std::string carried;         // the end of a quoted line that did not fit, waiting for the same prefix
};
QuoteState& Quoting();

// The quote style of the resolved preferences (a value beyond the four is the default style).
uint8_t QuoteStyleSetting();

// Builds the own prefix for the sender in the style and resets the quoting state.
void MakeQuotePrefix(std::string_view senderName, uint8_t style);
// Quotes one line of the answered message (trailing blanks already off), appending zero or more output
// lines to out.
void QuoteLine(std::string_view line, std::string& out);
// Writes what is still pending or carried; after the last line.
void FlushQuote(std::string& out);

// The treatment every line copied from a message gets before it is quoted or forwarded: trailing blanks
// off, a tear line ("---", "--- ...") or an origin line made harmless with "!" as its second character,
// a leading control character 1 shown as "@".
std::string TreatCopiedLine(std::string_view line);
// The line without its leading blanks and tabs; a line of nothing else stays as it is.
std::string RemoveLeadingBlanks(std::string_view line);

// Writes the quote of the answered message to out: its lines as the current packet gives them (the
// message text reloaded unjoined at 79 columns and reloaded again for the reader afterwards; or, with
// fromTextFile, the lines of the text file already loaded), each treated, quoted and flushed at the
// end, followed by one empty line. MakeQuotePrefix must have run.
void WriteQuote(platform::File& out, bool removeSpaces, bool fromTextFile);

}  // namespace entry
