#include "ui/dialogs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "config/colours.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace ui {

using config::ColourEntry;

namespace {

// One line at rows 10 to 14; a text too long for the screen wraps onto more rows, the window growing
// downwards (and moving up when the screen ends).
void MessageWindow(const std::string& text, uint8_t frameAttr, uint8_t titleAttr, const char* title,
                   uint8_t textAttr) {
  const ScreenState& s = Screen();
  const std::vector<std::string> lines = platform::WrapText(text, size_t(std::max(10, s.columns - 8)));
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int c = s.columns / 2;
  const int half = int(longest) / 2;
  const int count = int(lines.size());
  const int top = std::max(1, std::min(10, s.rows - count - 3));
  OpenWindow(c - half - 2, top, c + half + 2, top + count + 3, frameAttr, titleAttr, title);
  for (int i = 0; i < count; ++i) PutCentred(top + 2 + i, lines[size_t(i)], textAttr);
}

}  // namespace

void ErrorBox(const std::string& message) {
  if (message.empty()) return;
  ScreenGuard guard;
  guard.Draw([&] {
    MessageWindow(message, config::GetColour(ColourEntry::ErrorFrame), config::GetColour(ColourEntry::ErrorTitle),
                  "Error!", config::GetColour(ColourEntry::ErrorHotText));
  });
  ReadFullKey();
}

void NoticeBox(const std::string& text, int seconds, uint8_t frameAttr, uint8_t titleAttr, uint8_t textAttr) {
  ScreenGuard guard;
  guard.Draw([&] { MessageWindow(text, frameAttr, titleAttr, nullptr, textAttr); });
  WaitKey(seconds);
}

void InfoNotice(const std::string& text, int seconds) {
  NoticeBox(text, seconds, config::GetColour(ColourEntry::DialogFrame), config::GetColour(ColourEntry::DialogTitle),
            config::GetColour(ColourEntry::DialogText));
}

void ErrorNotice(const std::string& text, int seconds) {
  NoticeBox(text, seconds, config::GetColour(ColourEntry::ErrorFrame), config::GetColour(ColourEntry::ErrorTitle),
            config::GetColour(ColourEntry::ErrorHotText));
}

uint8_t AskCreatePath(const std::string& path) {
  ScreenGuard guard;
  ScreenState& s = Screen();
  guard.Draw([&] {
    OpenWindow(5, 5, s.columns - 4, 11, config::GetColour(ColourEntry::ErrorFrame),
               config::GetColour(ColourEntry::ErrorTitle), "Path not found");
    PutCentred(7, path.substr(0, size_t(std::max(0, s.columns - 12))), config::GetColour(ColourEntry::ErrorText));
    PutCentred(9, "Create it? (Y/n)", config::GetColour(ColourEntry::ErrorHotText));
  });
  for (;;) {
    Key key = ReadFullKey();
    if (key.Extended()) {
      if (key.scan == scan::AltJ) RunShell();
      continue;
    }
    int c = std::toupper(key.ch);
    if (c == 'N') return 0;
    if (c != kEnter && c != 'Y') continue;
    if (platform::MakePath(path)) return 1;
    ScreenGuard failure;
    failure.Draw([&] {
      int m = s.columns / 2;
      OpenWindow(m - 13, 13, m + 13, 17, config::GetColour(ColourEntry::ErrorFrame),
                 config::GetColour(ColourEntry::ErrorTitle), nullptr);
      PutCentred(15, "Could not create path!", config::GetColour(ColourEntry::ErrorHotText));
    });
    ReadFullKey();
  }
}
}  // namespace ui
