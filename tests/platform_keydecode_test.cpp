#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keydecode.h"

using platform::DecodeKey;
using platform::DecodeKeys;
using platform::KeyDecoder;
using platform::KeyDecodeStatus;
using platform::KeyEvent;

namespace platform {
inline bool operator==(const KeyEvent& a, const KeyEvent& b) { return a.ch == b.ch && a.scan == b.scan; }
inline void PrintTo(const KeyEvent& k, std::ostream* os) {
  if (k.ch) *os << "ch " << int(k.ch);
  else *os << "scan " << int(k.scan);
}
}  // namespace platform

namespace {

KeyEvent Ch(uint8_t c) { return {c, 0}; }
KeyEvent Ext(uint8_t s) { return {0, s}; }

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "ESC";
    else if (c < 32 || c >= 127) out += "\\x" + std::to_string(c);
    else out += char(c);
  }
  return out;
}

// One key with its variants: plain, Shift, Ctrl, Alt.
struct Variants {
  const char* pattern;  // '_' stands for the xterm modifier parameter
  KeyEvent plain, shift, ctrl, alt;
};

const Variants kModified[] = {
    {"\x1b[1;_A", Ext(72), Ext(72), Ext(141), Ext(152)},      {"\x1b[1;_B", Ext(80), Ext(80), Ext(145), Ext(160)},
    {"\x1b[1;_C", Ext(77), Ext(77), Ext(116), Ext(157)},      {"\x1b[1;_D", Ext(75), Ext(75), Ext(115), Ext(155)},
    {"\x1b[1;_H", Ext(71), Ext(71), Ext(119), Ext(151)},      {"\x1b[1;_F", Ext(79), Ext(79), Ext(117), Ext(159)},
    {"\x1b[1;_~", Ext(71), Ext(71), Ext(119), Ext(151)},      {"\x1b[4;_~", Ext(79), Ext(79), Ext(117), Ext(159)},
    {"\x1b[5;_~", Ext(73), Ext(73), Ext(132), Ext(153)},      {"\x1b[6;_~", Ext(81), Ext(81), Ext(118), Ext(161)},
    {"\x1b[2;_~", Ext(82), Ext(82), Ext(146), Ext(162)},      {"\x1b[3;_~", Ext(83), Ext(83), Ext(147), Ext(163)},
    {"\x1bO_A", Ext(72), Ext(72), Ext(141), Ext(152)},        {"\x1b[1;_P", Ext(59), Ext(84), Ext(94), Ext(104)},
    {"\x1b[1;_Q", Ext(60), Ext(85), Ext(95), Ext(105)},       {"\x1b[1;_R", Ext(61), Ext(86), Ext(96), Ext(106)},
    {"\x1b[1;_S", Ext(62), Ext(87), Ext(97), Ext(107)},       {"\x1bO_P", Ext(59), Ext(84), Ext(94), Ext(104)},
    {"\x1b[11;_~", Ext(59), Ext(84), Ext(94), Ext(104)},      {"\x1b[12;_~", Ext(60), Ext(85), Ext(95), Ext(105)},
    {"\x1b[15;_~", Ext(63), Ext(88), Ext(98), Ext(108)},      {"\x1b[17;_~", Ext(64), Ext(89), Ext(99), Ext(109)},
    {"\x1b[18;_~", Ext(65), Ext(90), Ext(100), Ext(110)},     {"\x1b[19;_~", Ext(66), Ext(91), Ext(101), Ext(111)},
    {"\x1b[20;_~", Ext(67), Ext(92), Ext(102), Ext(112)},     {"\x1b[21;_~", Ext(68), Ext(93), Ext(103), Ext(113)},
    {"\x1b[23;_~", Ext(133), Ext(135), Ext(137), Ext(139)},   {"\x1b[24;_~", Ext(134), Ext(136), Ext(138), Ext(140)},
    {"\x1b[27;_;9~", Ch(9), Ext(15), Ext(148), Ext(165)},     {"\x1b[9;_u", Ch(9), Ext(15), Ext(148), Ext(165)},
    {"\x1b[27;_;13~", Ch(13), Ch(13), Ch(10), Ext(28)},       {"\x1b[13;_u", Ch(13), Ch(13), Ch(10), Ext(28)},
    {"\x1b[127;_u", Ch(8), Ch(8), Ch(127), Ext(14)},          {"\x1b[97;_u", Ch('a'), Ch('A'), Ch(1), Ext(30)},
    {"\x1b[27;_;49~", Ch('1'), Ch('1'), Ch('1'), Ext(120)},
};

// The xterm modifier parameter and the variant it picks: Alt wins over Ctrl, Ctrl over Shift, as the PC
// BIOS decides.
const struct {
  int parameter;
  KeyEvent Variants::*variant;
} kModifiers[] = {
    {2, &Variants::shift}, {3, &Variants::alt}, {4, &Variants::alt}, {5, &Variants::ctrl},
    {6, &Variants::ctrl},  {7, &Variants::alt}, {8, &Variants::alt}, {9, &Variants::alt},
};

struct Sequence {
  std::string bytes;
  KeyEvent key;
};

// Byte strings that are exactly one key.
std::vector<Sequence> SingleKeys() {
  std::vector<Sequence> rows = {
      // Unmodified cursor and editing keys, CSI and SS3, VT220 and rxvt numbering.
      {"\x1b[A", Ext(72)}, {"\x1bOA", Ext(72)}, {"\x1b[B", Ext(80)}, {"\x1bOB", Ext(80)},
      {"\x1b[C", Ext(77)}, {"\x1bOC", Ext(77)}, {"\x1b[D", Ext(75)}, {"\x1bOD", Ext(75)},
      {"\x1b[H", Ext(71)}, {"\x1bOH", Ext(71)}, {"\x1b[F", Ext(79)}, {"\x1bOF", Ext(79)},
      {"\x1b[1~", Ext(71)}, {"\x1b[4~", Ext(79)}, {"\x1b[7~", Ext(71)}, {"\x1b[8~", Ext(79)},
      {"\x1b[2~", Ext(82)}, {"\x1b[3~", Ext(83)}, {"\x1b[5~", Ext(73)}, {"\x1b[6~", Ext(81)},
      // Function keys in every encoding: SS3, VT220, the Linux console, F13-F20 as Shift-F1..F8.
      {"\x1bOP", Ext(59)}, {"\x1bOQ", Ext(60)}, {"\x1bOR", Ext(61)}, {"\x1bOS", Ext(62)},
      {"\x1b[11~", Ext(59)}, {"\x1b[14~", Ext(62)}, {"\x1b[15~", Ext(63)}, {"\x1b[21~", Ext(68)},
      {"\x1b[23~", Ext(133)}, {"\x1b[24~", Ext(134)}, {"\x1b[[A", Ext(59)}, {"\x1b[[E", Ext(63)},
      {"\x1b[25~", Ext(84)}, {"\x1b[26~", Ext(85)}, {"\x1b[28~", Ext(86)}, {"\x1b[34~", Ext(91)},
      {"\x1b[25;5~", Ext(94)},
      // rxvt: '$' Shift, '^' Ctrl, '@' Ctrl-Shift, lower-case finals, ESC before a sequence for Alt.
      {"\x1b[2$", Ext(82)}, {"\x1b[5^", Ext(132)}, {"\x1b[11^", Ext(94)}, {"\x1b[23$", Ext(135)},
      {"\x1b[24^", Ext(138)}, {"\x1b[3@", Ext(147)}, {"\x1bOa", Ext(141)}, {"\x1bOd", Ext(115)},
      {"\x1b[c", Ext(77)}, {"\x1b\x1b[A", Ext(152)}, {"\x1b\x1b[5~", Ext(153)}, {"\x1b\x1bOP", Ext(104)},
      {"\x1b\x1b[21~", Ext(113)},
      // Keys with characters.
      {"\x1b[Z", Ext(15)}, {"\x1b\r", Ext(28)}, {"\x1b\n", Ext(28)}, {"\x1b\x7f", Ext(14)}, {"\x1b\b", Ext(14)},
      {"\x1b\t", Ext(165)}, {"\r", Ch(13)}, {"\n", Ch(13)}, {"\x7f", Ch(8)}, {"\b", Ch(8)}, {"\t", Ch(9)},
      {"x", Ch('x')}, {" ", Ch(' ')}, {"\x01", Ch(1)}, {"\x12", Ch(0x12)}, {std::string(1, '\0'), Ext(3)},
      // The keypad in application mode.
      {"\x1bOM", Ch(13)}, {"\x1bOp", Ch('0')}, {"\x1bOx", Ch('8')}, {"\x1bOk", Ch('+')}, {"\x1bOX", Ch('=')},
      // UTF-8 to code page 437; what the code page lacks, or shows in its control range, is '?'.
      {"\xc3\xa4", Ch(0x84)}, {"\xc3\xa9", Ch(0x82)}, {"\xc3\x9c", Ch(0x9A)}, {"\xe2\x94\x82", Ch(179)},
      {"\xe2\x82\xac", Ch('?')}, {"\xe2\x98\xba", Ch('?')}, {"\xf0\x9f\x98\x80", Ch('?')},
      {"\xc2\xa0", Ch(255)},
  };
  for (const Variants& v : kModified) {
    std::string pattern = v.pattern;
    size_t at = pattern.find('_');
    std::string plain = pattern;
    plain.replace(at, 1, "1");
    rows.push_back({plain, v.plain});
    for (const auto& m : kModifiers) {
      std::string bytes = pattern;
      bytes.replace(at, 1, std::to_string(m.parameter));
      rows.push_back({bytes, v.*m.variant});
    }
  }
  // Alt with letters (either case) and digits, ESC first.
  const struct {
    const char* keys;
    uint8_t first;
  } altRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"123456789", 120}, {"0", 129}};
  for (const auto& row : altRows)
    for (int i = 0; row.keys[i]; ++i) {
      char c = row.keys[i];
      rows.push_back({std::string("\x1b") + c, Ext(uint8_t(row.first + i))});
      // ESC O begins a sequence; Alt-Shift-O is Alt-O only after the pause (see the streams).
      if (c >= 'a' && c != 'o') rows.push_back({std::string("\x1b") + char(c - 32), Ext(uint8_t(row.first + i))});
    }
  return rows;
}

TEST(KeyDecode, EverySequenceIsOneKeyAndItsPrefixesWait) {
  for (const Sequence& row : SingleKeys()) {
    SCOPED_TRACE(Printable(row.bytes));
    auto whole = DecodeKey(row.bytes, false);
    EXPECT_EQ(whole.status, KeyDecodeStatus::Done);
    EXPECT_EQ(whole.used, row.bytes.size());
    EXPECT_EQ(whole.key, row.key);
    for (size_t n = 1; n < row.bytes.size(); ++n)
      EXPECT_EQ(DecodeKey(std::string_view(row.bytes).substr(0, n), false).status, KeyDecodeStatus::NeedMore)
          << "prefix of " << n;
    // Split over reads one byte at a time, the key comes out the same and nothing else does.
    KeyDecoder decoder;
    for (char c : row.bytes) decoder.Feed(std::string_view(&c, 1));
    KeyEvent key;
    ASSERT_TRUE(decoder.Next(key));
    EXPECT_EQ(key, row.key);
    EXPECT_FALSE(decoder.Next(key));
    EXPECT_FALSE(decoder.Waiting());
  }
}

TEST(KeyDecode, StreamsOfKeysAndNoise) {
  const struct {
    std::string bytes;
    std::vector<KeyEvent> keys;
  } cases[] = {
      // A lone ESC, and ESCs before keys that take no Alt, are Esc keys.
      {"\x1b", {Ch(27)}},
      {"\x1b\x1b", {Ch(27), Ch(27)}},
      {"\x1b\x01", {Ch(27), Ch(1)}},
      {"\x1b\x1b\x1b", {Ch(27), Ch(27), Ch(27)}},
      {"\x1bO", {Ext(24)}},
      {"\x1bO\x1b", {Ext(24), Ch(27)}},
      // Sequences in a row and in the middle of text.
      {"ab\x1b[B", {Ch('a'), Ch('b'), Ext(80)}},
      {"\x1b[Ax\x1b[1;5C\r", {Ext(72), Ch('x'), Ext(116), Ch(13)}},
      {"\x1b[97;5:1u", {Ch(1)}},
      // Unknown sequences go whole, never as keys: bracketed paste marks, mouse reports, answers to
      // queries, focus reports, unknown numbers, keypad 5, Alt with punctuation or non-ASCII.
      {"\x1b[200~", {}},
      {"\x1b[<0;10;5M", {}},
      {"\x1b[M !!x", {Ch('x')}},
      {"\x1b[?1;2c", {}},
      {"\x1b[I\x1b[O", {}},
      {"\x1b[99~x", {Ch('x')}},
      {"\x1b[1;5E", {}},
      {"\x1bOE", {}},
      {"\x1b[[Z", {}},
      {"\x1b[1 q", {}},
      {"\x1b[27;5;~", {}},
      {"\x1b[u", {}},
      {"\x1b-", {}},
      {"\x1b\xc3\xa4", {}},
      {"\x1b[" + std::string(40, '1') + "A", {}},
      // A sequence cut off by a pause or by another ESC is dropped; what follows still counts.
      {"\x1b[1;5", {}},
      {"\x1b[", {}},
      {"\x1b[1\x1b[A", {Ext(72)}},
      {"\x1b[1\rz", {Ch(13), Ch('z')}},
      // Broken UTF-8 is dropped byte by byte.
      {"\xff", {}},
      {"\xc3", {}},
      {"\xc3z", {Ch('z')}},
      {"\xe2\x94", {}},
      {"\xc0\xaf", {}},
      {"\xed\xa0\x80", {}},
      {"\xc2\x85", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys);
    // The same in one-byte reads with the pause only at the end.
    KeyDecoder decoder;
    for (char b : c.bytes) decoder.Feed(std::string_view(&b, 1));
    decoder.Expire();
    std::vector<KeyEvent> keys;
    for (KeyEvent key; decoder.Next(key);) keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyDecode, EscWaitsForThePauseThenCountsAlone) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  KeyEvent key;
  EXPECT_FALSE(decoder.Next(key));
  EXPECT_TRUE(decoder.Waiting());
  decoder.Expire();
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, Ch(27));
  EXPECT_FALSE(decoder.Waiting());

  // Without the pause the next byte makes it an Alt key.
  decoder.Feed("\x1b");
  decoder.Feed("x");
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, Ext(45));

  // A sequence split over reads waits without leaking its first bytes.
  decoder.Feed("\x1b[2");
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("1;2~");
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, Ext(93));
}

TEST(KeyDecode, CompleteNeverWaits) {
  for (std::string bytes : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\x1bO5", "\x1b\x1b", "\x1b\x1b[", "\x1b[[",
                            "\x1b[M!", "\xe2\x94"}) {
    SCOPED_TRACE(Printable(bytes));
    auto r = DecodeKey(bytes, true);
    EXPECT_NE(r.status, KeyDecodeStatus::NeedMore);
    EXPECT_GE(r.used, 1u);
    EXPECT_LE(r.used, bytes.size());
  }
}

}  // namespace
