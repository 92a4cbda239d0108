#include "platform/keydecode.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"
#include "platform/scancodes.h"

namespace platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer "sequences" are line noise and name no key.
constexpr size_t kMaxSequence = 32;
// A decoder never holds more than this waiting for the end of a sequence.
constexpr size_t kMaxPending = 256;

using Mod = KeyModifier;

Mod Stronger(Mod a, Mod b) { return a > b ? a : b; }

// xterm's modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (taken as Alt).
Mod XtermModifier(int parameter) {
  int bits = parameter - 1;
  if (bits <= 0) return Mod::None;
  if (bits & (2 | 8)) return Mod::Alt;
  if (bits & 4) return Mod::Ctrl;
  if (bits & 1) return Mod::Shift;
  return Mod::None;
}

// F1 to F5, the function keys that sequences name by a letter; their codes are neighbours.
uint8_t FunctionKey(int n) { return uint8_t(scan::F1 + n - 1); }

KeyEvent Ch(uint8_t c) { return {c, 0}; }
KeyEvent Ext(uint8_t code) { return {0, code}; }

KeyDecodeResult Done(size_t used, KeyEvent key) { return {KeyDecodeStatus::Done, used, key}; }
KeyDecodeResult Skip(size_t used) { return {KeyDecodeStatus::Skipped, used, {}}; }
KeyDecodeResult More() { return {KeyDecodeStatus::NeedMore, 0, {}}; }
// The bytes end inside a sequence: wait for the rest, or drop them all after the pause.
KeyDecodeResult Cut(size_t size, bool complete) { return complete ? Skip(size) : More(); }

// The key of the plain code with the modifier; Shift with a cursor key, which has no code of its own, is
// the plain key.
KeyDecodeResult NamedKey(size_t used, uint8_t plain, Mod mod) {
  const PcKey* key = PcKeyByPlainCode(plain);
  uint8_t code = key ? key->Code(mod) : 0;
  return Done(used, Ext(code ? code : plain));
}

// A key that sends a character, with the modifier the terminal reported for it (an ESC before it for
// Alt, or the CSI u and modifyOtherKeys forms). Nothing when the PC had no code for the combination.
std::optional<KeyEvent> CharacterKey(char32_t code, Mod mod) {
  switch (code) {
    case 9:
      return mod == Mod::Alt    ? Ext(scan::AltTab)
             : mod == Mod::Ctrl ? Ext(scan::CtrlTab)
             : mod == Mod::Shift ? Ext(scan::ShiftTab)
                                 : Ch(9);
    case 10:
    case 13:
      return mod == Mod::Alt ? Ext(scan::AltEnter) : mod == Mod::Ctrl ? Ch(10) : Ch(13);
    case 8:
    case 127:
      return mod == Mod::Alt ? Ext(scan::AltBackspace) : mod == Mod::Ctrl ? Ch(127) : Ch(8);
    case 27:
      return mod == Mod::Alt ? Ext(scan::AltEsc) : Ch(27);
    default:
      break;
  }
  if (code == 0 || code > 0x10FFFF) return std::nullopt;
  if (code < 32) return mod == Mod::Alt ? std::nullopt : std::optional(Ch(uint8_t(code)));
  bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (letter || (code >= '0' && code <= '9')) {
    if (mod == Mod::Alt) return Ext(AltScanCode(code));
    if (letter && mod == Mod::Ctrl) return Ch(uint8_t(code & 0x1F));
    if (code >= 'a' && code <= 'z' && mod == Mod::Shift) return Ch(uint8_t(code - ('a' - 'A')));
    return Ch(uint8_t(code));
  }
  if (code < 128) {
    // The PC keyboard BIOS drops Alt with punctuation.
    if (mod == Mod::Alt) return std::nullopt;
    if (mod == Mod::Ctrl) {
      switch (code) {
        case '@': return Ext(scan::CtrlAt);
        case '[': return Ch(27);
        case '\\': return Ch(28);
        case ']': return Ch(29);
        case '^': return Ch(30);
        case '_': return Ch(31);
        default: break;
      }
    }
    return Ch(uint8_t(code));
  }
  // Beyond ASCII: the code page 437 character. Its control-range glyphs (U+263A is byte 1) would read
  // as control keys, so they come in as '?', like characters the code page lacks.
  if (mod == Mod::Alt || mod == Mod::Ctrl || code < 0xA0) return std::nullopt;
  uint8_t b = UnicodeToCp437(code);
  if (b < 32 || b == 127) b = '?';
  return Ch(b);
}

// Pre: bytes[start] begins a UTF-8 character (anything at or above 0x80).
KeyDecodeResult DecodeUtf8(std::string_view bytes, size_t start, bool complete, Mod mod) {
  uint8_t lead = uint8_t(bytes[start]);
  int length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0) return Skip(start + 1);
  char32_t cp = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (start + i >= bytes.size()) return Cut(bytes.size(), complete);
    uint8_t c = uint8_t(bytes[start + i]);
    if ((c & 0xC0) != 0x80) return Skip(start + i);
    cp = cp << 6 | (c & 0x3F);
  }
  size_t used = start + length;
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Skip(used);
  auto key = CharacterKey(cp, mod);
  return key ? Done(used, *key) : Skip(used);
}

// The numbers of a parameter string "1;5" or "27;5;9"; sub-parameters after ':' are dropped and an
// empty parameter is 0.
struct Parameters {
  int value[4] = {0, 0, 0, 0};
  int count = 0;
  int At(int i, int fallback) const { return i < count && value[i] != 0 ? value[i] : fallback; }
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      if (p.count < 4) ++p.count;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      int& v = p.value[p.count - 1];
      v = std::min(v * 10 + (c - '0'), 99999);
    }
  }
  return p;
}

// "ESC [ code ~" keys of the VT220 keyboard, as xterm, tmux and the Linux console send them; xterm adds
// ";modifier", rxvt says Shift with '$', Ctrl with '^' and both with '@' in place of '~'. Codes 25 to 34
// are F13 to F20, which the Linux console sends for Shift-F1 to Shift-F8.
KeyDecodeResult TildeKey(size_t used, const Parameters& p, uint8_t final, Mod mod) {
  mod = Stronger(mod, final == '$' ? Mod::Shift : final == '^' || final == '@' ? Mod::Ctrl : Mod::None);
  int code = p.At(0, 0);
  if (code == 27 && final == '~' && p.count >= 3) {
    // xterm's modifyOtherKeys form: ESC [ 27 ; modifier ; character ~
    auto key = CharacterKey(char32_t(p.At(2, 0)), Stronger(mod, XtermModifier(p.At(1, 1))));
    return key ? Done(used, *key) : Skip(used);
  }
  static constexpr struct {
    int code;
    uint8_t plain;
    bool shifted;
  } kCodes[] = {
      {1, scan::Home, false},  {2, scan::Insert, false}, {3, scan::Delete, false}, {4, scan::End, false},
      {5, scan::PgUp, false},  {6, scan::PgDn, false},   {7, scan::Home, false},   {8, scan::End, false},
      {11, scan::F1, false},   {12, scan::F2, false},    {13, scan::F3, false},    {14, scan::F4, false},
      {15, scan::F5, false},   {17, scan::F6, false},    {18, scan::F7, false},    {19, scan::F8, false},
      {20, scan::F9, false},   {21, scan::F10, false},   {23, scan::F11, false},   {24, scan::F12, false},
      {25, scan::F1, true},    {26, scan::F2, true},     {28, scan::F3, true},     {29, scan::F4, true},
      {31, scan::F5, true},    {32, scan::F6, true},     {33, scan::F7, true},     {34, scan::F8, true},
  };
  mod = Stronger(mod, XtermModifier(p.At(1, 1)));
  for (const auto& c : kCodes)
    if (c.code == code) return NamedKey(used, c.plain, c.shifted ? Stronger(mod, Mod::Shift) : mod);
  return Skip(used);
}

// Pre: "ESC [" has just been read (after an ESC that stands for Alt when outer is Alt); start indexes
// the byte after it. "ESC [ 1 ; 5 A" is Ctrl-Up, "ESC [ 2 1 ; 2 ~" Shift-F10, "ESC [ [ A" F1 on the
// Linux console.
KeyDecodeResult DecodeCsi(std::string_view bytes, size_t start, bool complete, Mod outer) {
  if (start >= bytes.size()) return Cut(bytes.size(), complete);
  if (bytes[start] == '[') {
    if (start + 1 >= bytes.size()) return Cut(bytes.size(), complete);
    uint8_t c = uint8_t(bytes[start + 1]);
    if (c < 0x20 || c >= 0x7F) return Skip(start + 1);
    if (c >= 'A' && c <= 'E') return NamedKey(start + 2, FunctionKey(c - 'A' + 1), outer);
    return Skip(start + 2);
  }
  // ECMA-48 shape: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
  size_t paramsEnd = start;
  while (paramsEnd < bytes.size() && bytes[paramsEnd] >= 0x30 && bytes[paramsEnd] <= 0x3F) ++paramsEnd;
  std::string_view params = bytes.substr(start, paramsEnd - start);
  bool privateForm = !params.empty() && params[0] >= '<';
  size_t finalAt = paramsEnd;
  // rxvt ends a key with '$' (an intermediate byte to ECMA-48) straight after its number.
  bool rxvtShift = !params.empty() && !privateForm && finalAt < bytes.size() && bytes[finalAt] == '$';
  if (!rxvtShift)
    while (finalAt < bytes.size() && bytes[finalAt] >= 0x20 && bytes[finalAt] <= 0x2F) ++finalAt;
  if (finalAt >= bytes.size()) return Cut(bytes.size(), complete);
  uint8_t final = uint8_t(bytes[finalAt]);
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) return Skip(finalAt);
  size_t used = finalAt + 1;
  if (finalAt - start > kMaxSequence) return Skip(used);
  // An X10 mouse report carries three raw bytes after "ESC [ M".
  if (final == 'M' && params.empty() && finalAt == paramsEnd)
    return used + 3 <= bytes.size() ? Skip(used + 3) : Cut(bytes.size(), complete);
  // Private forms (mouse reports, answers to queries) and intermediates name no key.
  if (privateForm || (finalAt != paramsEnd && !rxvtShift)) return Skip(used);

  Parameters p = ParseParameters(params);
  Mod mod = Stronger(outer, XtermModifier(p.At(1, 1)));
  switch (final) {
    case 'A': return NamedKey(used, scan::Up, mod);
    case 'B': return NamedKey(used, scan::Down, mod);
    case 'C': return NamedKey(used, scan::Right, mod);
    case 'D': return NamedKey(used, scan::Left, mod);
    case 'H': return NamedKey(used, scan::Home, mod);
    case 'F': return NamedKey(used, scan::End, mod);
    case 'P': case 'Q': case 'R': case 'S': return NamedKey(used, FunctionKey(final - 'P' + 1), mod);
    case 'Z': return Done(used, Ext(scan::ShiftTab));
    // rxvt's Shift with the cursor keys; the PC has no codes for those, so they are the plain keys.
    case 'a': return NamedKey(used, scan::Up, mod);
    case 'b': return NamedKey(used, scan::Down, mod);
    case 'c': return NamedKey(used, scan::Right, mod);
    case 'd': return NamedKey(used, scan::Left, mod);
    case '~': case '$': case '^': case '@': return TildeKey(used, p, final, outer);
    case 'u': {
      auto key = CharacterKey(char32_t(p.At(0, 0)), mod);
      return key ? Done(used, *key) : Skip(used);
    }
    default: return Skip(used);
  }
}

// Pre: "ESC O" has just been read; start indexes the byte after it. Cursor keys in application mode and
// F1-F4 ("ESC O P"); older xterms put the modifier before the final byte ("ESC O 2 P" is Shift-F1), rxvt
// says Ctrl-arrow with lower-case finals, and the keypad in application mode sends "ESC O M" for Enter
// and "ESC O p".."ESC O y" for its digits.
KeyDecodeResult DecodeSs3(std::string_view bytes, size_t start, bool complete, Mod outer) {
  KeyEvent altO = Ext(scan::AltO);
  if (start >= bytes.size()) {
    if (!complete) return More();
    return outer == Mod::None ? Done(start, altO) : Skip(start);
  }
  size_t i = start;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i >= bytes.size()) return Cut(bytes.size(), complete);
  uint8_t final = uint8_t(bytes[i]);
  if (final < 0x40 || final > 0x7E) {
    // Not a key sequence after all: Alt-O, and the byte after it is a key of its own.
    if (i == start && outer == Mod::None) return Done(start, altO);
    return Skip(i);
  }
  size_t used = i + 1;
  if (i - start > kMaxSequence) return Skip(used);
  Parameters p = ParseParameters(bytes.substr(start, i - start));
  Mod mod = Stronger(outer, XtermModifier(p.count > 0 ? p.At(p.count - 1, 1) : 1));
  switch (final) {
    case 'A': return NamedKey(used, scan::Up, mod);
    case 'B': return NamedKey(used, scan::Down, mod);
    case 'C': return NamedKey(used, scan::Right, mod);
    case 'D': return NamedKey(used, scan::Left, mod);
    case 'H': return NamedKey(used, scan::Home, mod);
    case 'F': return NamedKey(used, scan::End, mod);
    case 'P': case 'Q': case 'R': case 'S': return NamedKey(used, FunctionKey(final - 'P' + 1), mod);
    case 'a': return NamedKey(used, scan::Up, Stronger(mod, Mod::Ctrl));
    case 'b': return NamedKey(used, scan::Down, Stronger(mod, Mod::Ctrl));
    case 'c': return NamedKey(used, scan::Right, Stronger(mod, Mod::Ctrl));
    case 'd': return NamedKey(used, scan::Left, Stronger(mod, Mod::Ctrl));
    case 'M': return Done(used, *CharacterKey(13, mod));
    case 'X': return Done(used, Ch('='));
    default: break;
  }
  static constexpr char kKeypad[] = "*+,-./0123456789";  // 'j' to 'y'
  if (final >= 'j' && final <= 'y') return Done(used, Ch(uint8_t(kKeypad[final - 'j'])));
  return Skip(used);
}

// Pre: bytes[0] is ESC.
KeyDecodeResult DecodeEscape(std::string_view bytes, bool complete) {
  if (bytes.size() == 1) return complete ? Done(1, Ch(27)) : More();
  uint8_t b = uint8_t(bytes[1]);
  if (b == '[') return DecodeCsi(bytes, 2, complete, Mod::None);
  if (b == 'O') return DecodeSs3(bytes, 2, complete, Mod::None);
  if (b == kEsc) {
    // rxvt sends Alt with a cursor or function key as an ESC before the key's own sequence; other
    // doubled ESCs are two Esc keys.
    if (bytes.size() == 2) return complete ? Done(1, Ch(27)) : More();
    if (bytes[2] == '[') return DecodeCsi(bytes, 3, complete, Mod::Alt);
    if (bytes[2] == 'O') return DecodeSs3(bytes, 3, complete, Mod::Alt);
    return Done(1, Ch(27));
  }
  if (b >= 0x80) return DecodeUtf8(bytes, 1, complete, Mod::Alt);
  // Esc followed by a control key: two keys.
  if (b < 0x20 && b != 8 && b != 9 && b != 10 && b != 13) return Done(1, Ch(27));
  auto key = CharacterKey(b, Mod::Alt);
  return key ? Done(2, *key) : Skip(2);
}

}  // namespace

KeyDecodeResult DecodeKey(std::string_view bytes, bool complete) {
  if (bytes.empty()) return complete ? Skip(0) : More();
  uint8_t b = uint8_t(bytes[0]);
  if (b == kEsc) return DecodeEscape(bytes, complete);
  if (b >= 0x80) return DecodeUtf8(bytes, 0, complete, Mod::None);
  switch (b) {
    case 0: return Done(1, Ext(scan::CtrlAt));  // Ctrl-@, as the PC gives it
    case 10: return Done(1, Ch(13));
    case 127: return Done(1, Ch(8));
    default: return Done(1, Ch(b));
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Drain(false);
}

bool KeyDecoder::Next(KeyEvent& key) {
  if (ready_.empty()) return false;
  key = ready_.front();
  ready_.pop_front();
  return true;
}

void KeyDecoder::Expire() { Drain(true); }

void KeyDecoder::Reset() {
  pending_.clear();
  ready_.clear();
}

void KeyDecoder::Drain(bool complete) {
  size_t at = 0;
  while (at < pending_.size()) {
    KeyDecodeResult r = DecodeKey(std::string_view(pending_).substr(at), complete);
    if (r.status == KeyDecodeStatus::NeedMore) break;
    if (r.status == KeyDecodeStatus::Done) ready_.push_back(r.key);
    at += std::max<size_t>(r.used, 1);
  }
  pending_.erase(0, at);
  if (pending_.size() > kMaxPending) pending_.clear();
}

std::vector<KeyEvent> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Expire();
  std::vector<KeyEvent> keys;
  for (KeyEvent key; decoder.Next(key);) keys.push_back(key);
  return keys;
}

}  // namespace platform
