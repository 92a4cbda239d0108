// What happens to a message text between the editor and the store: the cleaning of what the editor left,
// the one form of line ends the packet wants, and ROT13.
#pragma once

#include <cstdint>
#include <string>

#include "model/packetformat.h"

namespace entry {

// Cleans an edited text in place: NUL bytes become blanks; character 1 at the start of a line becomes "@";
// character 26 at the start of a line ends the text there, elsewhere it becomes a blank; trailing CR and LF
// bytes go and one CR LF ends the text. A line starts after each CR (an LF does not start one). The text is
// one stream, lines are counted by CR alone, because the internal editor ends its lines with CR.
std::string CleanText(std::string text);
// The same on a file; false when it cannot be read or written.
bool CleanTextFile(const std::string& path);

// Every CR, LF, CR LF and LF CR ends one line, written as CR LF (or, with lfOnly, as LF); exactly one line
// end follows the last line.
std::string NormaliseLineEnds(const std::string& text, bool lfOnly);
// The same on a file, copied through "cortemp.$$$" in the reply work directory, which then takes the
// file's name. False when the copy cannot be made: the file is then as it was.
bool NormaliseLineEndsInFile(const std::string& path, bool lfOnly);

// Letters A-Z and a-z turned by 13 places. With keepToLine a first line starting with "TO:" stays as it is
// (QWK boards read the addressee from it).
std::string Rot13Text(std::string text, bool keepToLine);
bool Rot13File(const std::string& path, bool keepToLine);

// A finished text as the packet takes it: through the outbound translation table, with the line ends of
// the format's text rules (LF or CR LF), and ROT13-encoded when asked (a QWK "TO:" line kept).
void MakeStoredForm(const std::string& path, const model::TextRules& rules, bool rot13);

// The whole file, or false when it cannot be read; and writing one anew.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// Appends bytes to a file, creating it when it does not exist.
bool AppendToFile(const std::string& path, const std::string& bytes);

}  // namespace entry
