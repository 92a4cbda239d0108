#include "ui/input.h"

#include <algorithm>
#include <cstring>

#include "config/configrecord.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "ui/about.h"
#include "ui/display.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {
namespace {
KeyReaderState& Reader() { return Display().keyReader; }
}  // namespace

void ResetKeyReader() { Reader() = KeyReaderState{}; }

bool KeyPressed() {
  if (Reader().hasPending) return true;
  ApplyConsoleSize();
  PresentScreen();
  platform::Console& console = platform::ActiveConsole();
  if (!ConsoleFits()) {
    // Keys typed at the notice of a too small terminal would act on a screen nobody sees.
    platform::KeyEvent ignored;
    while (console.WaitInput(0) && console.TakeKey(ignored)) {
    }
    return false;
  }
  return console.WaitInput(0);
}

uint8_t ReadKey() {
  Screen().screenSaverCountdown = config::Cfg().screenSaverSeconds;
  KeyReaderState& r = Reader();
  if (r.hasPending) {
    r.hasPending = false;
    return r.pendingScan;
  }
  platform::KeyEvent key;
  for (;;) {
    while (!KeyPressed()) Idle();
    if (platform::ActiveConsole().TakeKey(key)) break;
  }
  if (key.ch != 0) return key.ch;
  // The window is shown before the code is queued, so the key that closes it is its own.
  if (key.scan == scan::ShiftF10) ShowAboutWindow();
  r.pendingScan = key.scan;
  r.hasPending = true;
  return 0;
}

Key ReadFullKey() {
  Key key;
  key.ch = ReadKey();
  if (key.ch == 0) key.scan = ReadKey();
  return key;
}

void WaitKey(int seconds) {
  uint64_t last = platform::Ticks();
  int counted = 0;
  while (counted < seconds) {
    if (KeyPressed()) {
      ReadFullKey();
      return;
    }
    Idle();
    uint64_t now = platform::Ticks();
    if (now - last >= 100) {
      ++counted;
      last = now;
    }
  }
}

void Beep() { platform::ActiveConsole().Bell(); }

FormHotkeysState& FormHotkeys() { return Display().hotkeys; }

char AltKeyCharacter(uint8_t code) { return platform::AltCharacter(code); }

char HotkeyFromScan(uint8_t code) {
  char c = AltKeyCharacter(code);
  if (c == 0) return 0;
  const auto& letters = FormHotkeys().letters;
  bool known = std::find(letters.begin(), letters.end(), uint32_t(uint8_t(c))) != letters.end();
  if (known) return c;
  if (code == scan::AltJ) RunShell();
  return 0;
}

}  // namespace ui
