// The ANSI terminal: a board's file drawn with escape sequences (bulletins, new-files lists, the reader's
// ANSI view), shown full-screen through its "more" prompts, and drawn as list lines.
#include "tests/fuzz/fuzztarget.h"
#include "ui/ansiterminal.h"

namespace {

std::vector<std::string> Seeds() {
  return {"\x1b[2J\x1b[1;33mNews\x1b[0m\r\nAll is well.\r\n",
          "\x1b[s\x1b[10;70HX\x1b[u\x1b[5C\x1b[2A\x1b[K\x1b[=7l" + std::string(100, 'w') + "\x1b[=7h\r\n",
          "\x1b[0;1;5;37;44mBlink\x1b[38;5;200m\x1b[?25l\x1b[6n\x1b[255D\x1b[999;999f\x1b[J\x1a SAUCE00",
          std::string(60, '\n') + "\x1b[1;31m\x1b[40;1H\x1b[M\x1b[L\x1b[1K\x1b[2K\r\r\n\t\b\x07\x0c"};
}

}  // namespace

COR_FUZZ_TARGET(ansiterminal, "screen.ans") {
  const std::string& text = files.empty() ? std::string() : files[0].bytes;
  ui::AnsiNumbers(text);
  // Through the whole text at every prompt, then with Esc at the first one.
  fuzz::Press(std::string(64, ' '));
  ui::ViewAnsiText(text);
  fuzz::Press("\x1b\x1b");
  ui::ViewAnsiText(text);
  ui::AnsiTerminal terminal;
  fuzz::Press(std::string(64, '\r'));
  for (char c : text)
    if (!terminal.PutChar(uint8_t(c))) break;
  uint8_t attribute = 7;
  size_t at = 0;
  for (int row = 1; row <= 25 && at < text.size(); ++row) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    attribute = ui::AnsiLine(std::string_view(text).substr(at, end - at), attribute, row);
    at = end + 1;
  }
}
