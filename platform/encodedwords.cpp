#include "platform/encodedwords.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/textutil.h"
#include "platform/utf8.h"

namespace platform {

namespace {

enum class Charset { Ascii, Utf8, Latin1, Latin9, Windows1252 };

std::optional<Charset> CharsetOf(std::string_view name) {
  // A language given after "*" says nothing about the bytes.
  name = name.substr(0, name.find('*'));
  struct Row {
    const char* name;
    Charset charset;
  };
  static constexpr Row kRows[] = {
      {"us-ascii", Charset::Ascii},         {"utf-8", Charset::Utf8},           {"utf8", Charset::Utf8},
      {"iso-8859-1", Charset::Latin1},      {"iso8859-1", Charset::Latin1},     {"latin1", Charset::Latin1},
      {"iso-8859-15", Charset::Latin9},     {"iso8859-15", Charset::Latin9},    {"windows-1252", Charset::Windows1252},
      {"cp1252", Charset::Windows1252},
  };
  for (const Row& row : kRows)
    if (SameIgnoringAsciiCase(name, row.name)) return row.charset;
  return std::nullopt;
}

// Windows-1252 bytes 80h..9Fh; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(uint8_t b, Charset charset) {
  if (b < 0x80) return b;
  if (charset == Charset::Ascii) return 0;
  if (charset == Charset::Windows1252 && b < 0xA0) return kWindows1252High[b - 0x80];
  if (charset == Charset::Latin9) {
    switch (b) {
      case 0xA4: return 0x20AC;
      case 0xA6: return 0x0160;
      case 0xA8: return 0x0161;
      case 0xB4: return 0x017D;
      case 0xB8: return 0x017E;
      case 0xBC: return 0x0152;
      case 0xBD: return 0x0153;
      case 0xBE: return 0x0178;
      default: break;
    }
  }
  return b;
}

std::string ToCells(std::string_view bytes, Charset charset) {
  if (charset == Charset::Utf8) return Utf8ToCp437(bytes);
  std::string out;
  for (char c : bytes) {
    const char32_t cp = CodePointOf(uint8_t(c), charset);
    if (cp < 0x80 && cp != 0) {
      out.push_back(char(cp));
    } else {
      const uint8_t cell = cp == 0 ? kReplacementCell : UnicodeToCp437(cp);
      out.push_back(char(cell));
    }
  }
  return out;
}


std::optional<std::string> DecodeQ(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out.push_back(' ');
    } else if (text[i] == '=') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(char(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> DecodeB(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != '='; ++i) {
    const int v = Base64Value(text[i]);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | uint32_t(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(char((bits >> count) & 0xFF));
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] != '=') return std::nullopt;
  return out;
}

// The encoded word starting at field[at] ("=?"): its cells and its length, or nothing.
std::optional<std::string> EncodedWordAt(std::string_view field, size_t at, size_t& length) {
  const size_t charsetEnd = field.find('?', at + 2);
  if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= field.size() || field[charsetEnd + 2] != '?')
    return std::nullopt;
  const size_t textStart = charsetEnd + 3;
  const size_t end = field.find("?=", textStart);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view text = field.substr(textStart, end - textStart);
  // An encoded word is one word: it holds no blank.
  if (text.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  const std::optional<Charset> charset = CharsetOf(field.substr(at + 2, charsetEnd - at - 2));
  if (!charset) return std::nullopt;
  const char encoding = field[charsetEnd + 1];
  std::optional<std::string> bytes;
  if (encoding == 'Q' || encoding == 'q')
    bytes = DecodeQ(text);
  else if (encoding == 'B' || encoding == 'b')
    bytes = DecodeB(text);
  if (!bytes) return std::nullopt;
  length = end + 2 - at;
  return ToCells(*bytes, *charset);
}

}  // namespace

std::vector<HeaderPiece> SplitEncodedWords(std::string_view field) {
  std::vector<HeaderPiece> pieces;
  std::string raw;
  size_t i = 0;
  while (i < field.size()) {
    size_t length = 0;
    std::optional<std::string> cells;
    if (field.compare(i, 2, "=?") == 0) cells = EncodedWordAt(field, i, length);
    if (!cells) {
      raw.push_back(field[i++]);
      continue;
    }
    // Only blanks between this word and the one before: they go.
    if (!pieces.empty() && pieces.back().decoded && raw.find_first_not_of(" \t") == std::string::npos) raw.clear();
    if (!raw.empty()) pieces.push_back({std::move(raw), false});
    raw.clear();
    if (!pieces.empty() && pieces.back().decoded)
      pieces.back().text += *cells;
    else
      pieces.push_back({std::move(*cells), true});
    i += length;
  }
  if (!raw.empty()) pieces.push_back({std::move(raw), false});
  return pieces;
}

std::string DecodeEncodedWords(std::string_view field) {
  std::string out;
  for (const HeaderPiece& piece : SplitEncodedWords(field)) out += piece.text;
  return out;
}

std::string DecodedWhenAscii(std::string_view field) {
  std::string decoded = DecodeEncodedWords(field);
  for (char c : decoded)
    if (uint8_t(c) >= 0x80) return std::string(field);
  return decoded;
}

}  // namespace platform
