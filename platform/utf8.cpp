#include "platform/utf8.h"

#include "platform/cp437.h"

namespace platform {

namespace {

// The bytes a sequence with this lead takes, 0 for a byte that starts none (C0 and C1 only start overlong
// forms, F5 and up values past U+10FFFF).
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The range the second byte must lie in, which rules out overlong forms, surrogates and values past
// U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return IsUtf8Continuation(second);
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, size_t i) {
  const uint8_t lead = uint8_t(text[i]);
  const size_t length = SequenceLength(lead);
  if (length == 1) return {lead, 1, true};
  if (length == 0) return {};
  Utf8Char c;
  c.bytes = 1;
  if (i + 1 >= text.size() || !SecondByteFits(lead, uint8_t(text[i + 1]))) return c;
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= text.size() || !IsUtf8Continuation(uint8_t(text[i + k]))) return c;
    cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
    c.bytes = k + 1;
  }
  return {cp, length, true};
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    i += c.bytes;
    if (!c.valid) {
      out.push_back(char(kReplacementCell));
    } else if (c.codePoint < 0x80) {
      out.push_back(char(c.codePoint));
    } else {
      const uint8_t cell = UnicodeToCp437(c.codePoint);
      out.push_back(char(cell == '?' ? kReplacementCell : cell));
    }
  }
  return out;
}

void Utf8Check::Feed(const uint8_t* bytes, size_t count) {
  if (!valid_) return;
  std::string text = pending_;
  text.append(reinterpret_cast<const char*>(bytes), count);
  pending_.clear();
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, i);
    if (!c.valid) {
      // A sequence that only ran out of text may go on in the next piece.
      if (i + c.bytes == text.size() && SequenceLength(lead) > c.bytes) {
        pending_ = text.substr(i);
        return;
      }
      valid_ = false;
      return;
    }
    multibyte_ = true;
    i += c.bytes;
  }
}

}  // namespace platform
