// Terminal input bytes to PC keys. Pure: the caller reads the bytes and keeps the clock; nothing here
// touches the terminal.
//
// What comes out is the key stream the program reads: an ordinary key as its character, an extended key
// as ch 0 and its PC scan code. xterm, tmux/screen, the Linux console and rxvt send the same keys in
// different escape sequences; all of them land on the one PC code. A sequence that names no PC key is
// dropped whole, so its bytes never turn into keys.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace platform {

enum class KeyDecodeStatus : uint8_t {
  Done,      // key is set; the first `used` bytes are consumed
  NeedMore,  // the bytes begin a longer sequence: decode again once more bytes came, or with complete
  Skipped,   // the first `used` bytes are no key (an unknown sequence, broken UTF-8): drop them
};

struct KeyDecodeResult {
  KeyDecodeStatus status = KeyDecodeStatus::NeedMore;
  size_t used = 0;
  KeyEvent key;
};

// Decodes the key at the start of bytes (not empty). complete tells that no more bytes follow soon (the
// caller's escape timeout ran out): then a lone ESC is the Esc key, "ESC O" is Alt-O and a cut-off
// sequence is skipped; NeedMore never comes back.
//   "\x1b[1;5A" -> Done, 6 bytes, {0, 141} (Ctrl-Up)
//   "\x1b[1;5"  -> NeedMore (or Skipped, 5 bytes, when complete)
KeyDecodeResult DecodeKey(std::string_view bytes, bool complete);

// Bytes in, keys out, for a backend that reads the terminal in pieces. A key sequence may arrive split
// over several reads; what waits is decoded once the next bytes come or, after a pause, by Expire.
class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // The next decoded key; false when none is ready.
  bool Next(KeyEvent& key);
  bool HasKey() const { return !ready_.empty(); }
  // Bytes of a started sequence wait for the rest.
  bool Waiting() const { return !pending_.empty(); }
  // No more bytes came in time: the waiting bytes are taken as they are (a lone ESC becomes Esc).
  void Expire();
  void Reset();

 private:
  void Drain(bool complete);
  std::string pending_;
  std::deque<KeyEvent> ready_;
};

// Every key of a finished input (the end counts as a pause).
std::vector<KeyEvent> DecodeKeys(std::string_view bytes);

}  // namespace platform
