// The PC scan codes: each extended key's code once, by name, and one table of the keys with the codes
// they give alone and with Shift, Ctrl and Alt. The key decoder, the key names, the hot letters and the
// key bindings read them, so that a scan code is written as a number only here.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

namespace scan {
// Runs of neighbouring keys count up from the first code of the run.
enum Code : uint8_t {
  AltEsc = 1,
  CtrlAt = 3,
  AltBackspace = 14, ShiftTab,
  AltQ = 16, AltW, AltE, AltR, AltT, AltY, AltU, AltI, AltO, AltP,
  AltEnter = 28,
  AltA = 30, AltS, AltD, AltF, AltG, AltH, AltJ, AltK, AltL,
  AltZ = 44, AltX, AltC, AltV, AltB, AltN, AltM,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Home = 71, Up, PgUp,
  Left = 75,
  Right = 77,
  End = 79, Down, PgDn, Insert, Delete,
  ShiftF1 = 84, ShiftF2, ShiftF3, ShiftF4, ShiftF5, ShiftF6, ShiftF7, ShiftF8, ShiftF9, ShiftF10,
  CtrlF1 = 94, CtrlF2, CtrlF3, CtrlF4, CtrlF5, CtrlF6, CtrlF7, CtrlF8, CtrlF9, CtrlF10,
  AltF1 = 104, AltF2, AltF3, AltF4, AltF5, AltF6, AltF7, AltF8, AltF9, AltF10,
  CtrlLeft = 115, CtrlRight, CtrlEnd, CtrlPgDn, CtrlHome,
  Alt1 = 120, Alt2, Alt3, Alt4, Alt5, Alt6, Alt7, Alt8, Alt9, Alt0,
  CtrlPgUp = 132, F11, F12, ShiftF11, ShiftF12, CtrlF11, CtrlF12, AltF11, AltF12, CtrlUp,
  CtrlDown = 145, CtrlInsert, CtrlDelete, CtrlTab,
  AltHome = 151, AltUp, AltPgUp,
  AltLeft = 155,
  AltRight = 157,
  AltEnd = 159, AltDown, AltPgDn, AltInsert, AltDelete,
  AltTab = 165, AltKeypadEnter,
};
// The ends of the runs, where a miscount would show.
static_assert(AltP == 25 && AltL == 38 && AltM == 50 && F10 == 68 && Delete == 83 && ShiftF10 == 93 &&
              CtrlF10 == 103 && AltF10 == 113 && CtrlHome == 119 && Alt0 == 129 && CtrlUp == 141 &&
              CtrlTab == 148 && AltPgUp == 153 && AltDelete == 163 && AltKeypadEnter == 166);
}  // namespace scan

// The one modifier a PC key code carries, weakest first. The BIOS looks at Alt first, then Ctrl, then
// Shift, so a key pressed with several gets the code of the strongest.
enum class KeyModifier : uint8_t { None, Shift, Ctrl, Alt };

// One key of the PC keyboard: its name and its extended codes, indexed by KeyModifier; 0 where the
// combination gives a character (plain Tab, Enter) or no code of its own (Shift with a cursor key gives
// the plain key's code).
struct PcKey {
  const char* name;
  uint8_t codes[4];
  uint8_t Code(KeyModifier modifier) const { return codes[int(modifier)]; }
};

// Every key that gives an extended code, each code in one row only.
std::span<const PcKey> PcKeys();

// The key whose plain code is given; nullptr when no key has it.
const PcKey* PcKeyByPlainCode(uint8_t scanCode);

// Where a scan code comes from: its key and modifier. key is nullptr for a code no key gives.
struct PcKeyCode {
  const PcKey* key = nullptr;
  KeyModifier modifier = KeyModifier::None;
};
PcKeyCode FindScanCode(uint8_t scanCode);

// The code of Alt with a letter (either case) or digit; 0 for other characters.
uint8_t AltScanCode(char32_t character);
// The letter (upper case) or digit of an Alt code; 0 for other codes.
char AltCharacter(uint8_t scanCode);

}  // namespace platform
