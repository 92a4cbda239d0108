// Keys in the PC convention (a character, or 0 followed by the scan code), timed waits, and the hot
// letters of the dialog on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scancodes.h"

namespace ui {

// The PC scan codes by name: scan::F1, scan::AltJ.
namespace scan = platform::scan;
inline constexpr uint8_t kEsc = 27, kEnter = 13, kBackspace = 8, kTab = 9;

// A whole key: ch for an ordinary key, or ch 0 and the scan code.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool Extended() const { return ch == 0; }
  bool Is(uint8_t c) const { return ch == c; }
  bool IsScan(uint8_t s) const { return ch == 0 && scan == s; }
};

// A key is waiting (a pending scan code counts).
bool KeyPressed();
// The next byte of the key stream: the character, or 0 and on the next call the scan code.
uint8_t ReadKey();
// Both codes of one key.
Key ReadFullKey();
// Waits for a key or the given seconds, running the idle work; a key is consumed.
void WaitKey(int seconds);
// Forgets a pending scan code (tests, start of a run).
void ResetKeyReader();

// The hot letters of the dialog on screen.
struct FormHotkeysState {
  std::vector<uint32_t> letters;  // upper case
  uint32_t pendingLetter = 0;
  int fieldCursor = 0;
  int fieldOffset = 0;
};
FormHotkeysState& FormHotkeys();

// The terminal bell (the PC speaker's two short tones).
void Beep();

// The character of an Alt key (Alt-letter or Alt-digit), whatever the dialog; 0 for other codes.
char AltKeyCharacter(uint8_t scanCode);
// The character of an Alt key when it is one of the dialog's hot letters, else 0. Alt-J starts the shell
// when "J" is not one of them.
char HotkeyFromScan(uint8_t scanCode);

}  // namespace ui
