#include "platform/scancodes.h"

#include <array>

namespace platform {
namespace {

using namespace scan;

constexpr PcKey kKeys[] = {
    // name       plain    Shift     Ctrl        Alt
    {"Up",        {Up,     0,        CtrlUp,     AltUp}},
    {"Down",      {Down,   0,        CtrlDown,   AltDown}},
    {"Right",     {Right,  0,        CtrlRight,  AltRight}},
    {"Left",      {Left,   0,        CtrlLeft,   AltLeft}},
    {"Home",      {Home,   0,        CtrlHome,   AltHome}},
    {"End",       {End,    0,        CtrlEnd,    AltEnd}},
    {"PgUp",      {PgUp,   0,        CtrlPgUp,   AltPgUp}},
    {"PgDn",      {PgDn,   0,        CtrlPgDn,   AltPgDn}},
    {"Insert",    {Insert, 0,        CtrlInsert, AltInsert}},
    {"Delete",    {Delete, 0,        CtrlDelete, AltDelete}},
    {"F1",        {F1,     ShiftF1,  CtrlF1,     AltF1}},
    {"F2",        {F2,     ShiftF2,  CtrlF2,     AltF2}},
    {"F3",        {F3,     ShiftF3,  CtrlF3,     AltF3}},
    {"F4",        {F4,     ShiftF4,  CtrlF4,     AltF4}},
    {"F5",        {F5,     ShiftF5,  CtrlF5,     AltF5}},
    {"F6",        {F6,     ShiftF6,  CtrlF6,     AltF6}},
    {"F7",        {F7,     ShiftF7,  CtrlF7,     AltF7}},
    {"F8",        {F8,     ShiftF8,  CtrlF8,     AltF8}},
    {"F9",        {F9,     ShiftF9,  CtrlF9,     AltF9}},
    {"F10",       {F10,    ShiftF10, CtrlF10,    AltF10}},
    {"F11",       {F11,    ShiftF11, CtrlF11,    AltF11}},
    {"F12",       {F12,    ShiftF12, CtrlF12,    AltF12}},
    {"Tab",       {0,      ShiftTab, CtrlTab,    AltTab}},
    {"Enter",     {0,      0,        0,          AltEnter}},
    {"Enter",     {0,      0,        0,          AltKeypadEnter}},  // on the keypad
    {"Backspace", {0,      0,        0,          AltBackspace}},
    {"ESC",       {0,      0,        0,          AltEsc}},
    {"@",         {0,      0,        CtrlAt,     0}},
    {"Q", {0, 0, 0, AltQ}}, {"W", {0, 0, 0, AltW}}, {"E", {0, 0, 0, AltE}}, {"R", {0, 0, 0, AltR}},
    {"T", {0, 0, 0, AltT}}, {"Y", {0, 0, 0, AltY}}, {"U", {0, 0, 0, AltU}}, {"I", {0, 0, 0, AltI}},
    {"O", {0, 0, 0, AltO}}, {"P", {0, 0, 0, AltP}}, {"A", {0, 0, 0, AltA}}, {"S", {0, 0, 0, AltS}},
    {"D", {0, 0, 0, AltD}}, {"F", {0, 0, 0, AltF}}, {"G", {0, 0, 0, AltG}}, {"H", {0, 0, 0, AltH}},
    {"J", {0, 0, 0, AltJ}}, {"K", {0, 0, 0, AltK}}, {"L", {0, 0, 0, AltL}}, {"Z", {0, 0, 0, AltZ}},
    {"X", {0, 0, 0, AltX}}, {"C", {0, 0, 0, AltC}}, {"V", {0, 0, 0, AltV}}, {"B", {0, 0, 0, AltB}},
    {"N", {0, 0, 0, AltN}}, {"M", {0, 0, 0, AltM}}, {"1", {0, 0, 0, Alt1}}, {"2", {0, 0, 0, Alt2}},
    {"3", {0, 0, 0, Alt3}}, {"4", {0, 0, 0, Alt4}}, {"5", {0, 0, 0, Alt5}}, {"6", {0, 0, 0, Alt6}},
    {"7", {0, 0, 0, Alt7}}, {"8", {0, 0, 0, Alt8}}, {"9", {0, 0, 0, Alt9}}, {"0", {0, 0, 0, Alt0}},
};

// Every code to its row and modifier; built once at compile time, which also proves that no code is
// given by two rows.
struct CodeIndex {
  std::array<PcKeyCode, 256> codes{};
  bool unique = true;
};
constexpr CodeIndex kIndex = [] {
  CodeIndex index;
  for (const PcKey& key : kKeys)
    for (int m = 0; m < 4; ++m) {
      uint8_t code = key.codes[m];
      if (code == 0) continue;
      if (index.codes[code].key) index.unique = false;
      index.codes[code] = {&key, KeyModifier(m)};
    }
  return index;
}();
static_assert(kIndex.unique, "a scan code in two rows");

bool OneCharacter(const PcKey& key) { return key.name[0] != 0 && key.name[1] == 0; }

}  // namespace

std::span<const PcKey> PcKeys() { return kKeys; }

const PcKey* PcKeyByPlainCode(uint8_t scanCode) {
  PcKeyCode found = FindScanCode(scanCode);
  return found.modifier == KeyModifier::None ? found.key : nullptr;
}

PcKeyCode FindScanCode(uint8_t scanCode) { return kIndex.codes[scanCode]; }

uint8_t AltScanCode(char32_t character) {
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  for (const PcKey& key : kKeys)
    if (OneCharacter(key) && char32_t(key.name[0]) == character) return key.Code(KeyModifier::Alt);
  return 0;
}

char AltCharacter(uint8_t scanCode) {
  PcKeyCode found = FindScanCode(scanCode);
  if (!found.key || found.modifier != KeyModifier::Alt || !OneCharacter(*found.key)) return 0;
  return found.key->name[0];
}

}  // namespace platform
