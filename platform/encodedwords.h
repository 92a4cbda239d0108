// Internet header fields whose non-ASCII words come as encoded words ("=?charset?Q?...?=" or
// "=?charset?B?...?="), read into code page 437 cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A run of a header field: as it stands in the field, or an encoded word (or several adjacent ones)
// already read into code page 437 cells.
struct HeaderPiece {
  std::string text;
  bool decoded = false;
};

// The field in pieces. The blanks between two adjacent encoded words belong to neither and are dropped;
// a word in a character set not known here, or one that is not well formed, stays as it stands.
std::vector<HeaderPiece> SplitEncodedWords(std::string_view field);

// The field with every encoded word read into cells, the rest as it stands.
std::string DecodeEncodedWords(std::string_view field);

// The field decoded when that gives ASCII alone, else as it stands: what goes back to a board in a header
// stays valid there.
std::string DecodedWhenAscii(std::string_view field);

}  // namespace platform
