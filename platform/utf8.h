// UTF-8 text read into code page 437 cells: what boards that speak UTF-8 send is shown in the cells the
// screen has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The cell of a character code page 437 does not have, of a byte that is no UTF-8 and of a cut sequence.
inline constexpr uint8_t kReplacementCell = '?';

inline bool IsUtf8Continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// One character of UTF-8 text at offset i: its code point and the bytes it takes. A byte that starts no
// valid sequence (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF) takes one
// byte; a sequence cut short takes its lead and the continuation bytes that are there. valid is false for
// both.
struct Utf8Char {
  char32_t codePoint = 0;
  size_t bytes = 1;
  bool valid = false;
};
Utf8Char DecodeUtf8(std::string_view text, size_t i);

// Each character becomes the code page 437 cell it has (ASCII as it is), any other one kReplacementCell.
std::string Utf8ToCp437(std::string_view text);

// Whether a text given in pieces is UTF-8 holding at least one multi-byte sequence. A sequence may be
// split between pieces.
class Utf8Check {
 public:
  void Feed(const uint8_t* bytes, size_t count);
  // True when everything fed is valid UTF-8 (a sequence cut at the end included as invalid) and holds a
  // multi-byte sequence.
  bool HoldsUtf8() const { return valid_ && multibyte_ && pending_.empty(); }
  bool Invalid() const { return !valid_; }

 private:
  std::string pending_;  // the start of a sequence the last piece cut
  bool valid_ = true;
  bool multibyte_ = false;
};

}  // namespace platform
