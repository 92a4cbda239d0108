// Stealing a tagline: the last "... " line of the message, or any text picked from the screen, goes into
// the user's tagline file.
#include <optional>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "reader/commands.h"
#include "reader/textview.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr size_t kTaglineLength = 75, kFileNameLength = 80, kPickedLength = 71;
constexpr uint8_t kMarkedAttr = 112;

std::string TaglineFileName() {
  const config::PreferenceRecord& p = config::Preferences();
  const std::string adopt = platform::FieldText(p.taglineAdoptFile);
  return adopt.empty() ? platform::FieldText(p.taglineFile) : adopt;
}

// The last line of the text that starts with "... ", without those four characters.
std::optional<std::string> FindTagline() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return std::nullopt;
  char buffer[256];
  for (uint32_t n = packet->message.lineCount; n >= 1; --n) {
    std::string line = packet->GetTextLine(buffer, n);
    if (line.compare(0, 4, "... ") != 0) continue;
    line.erase(0, 4);
    config::TranslateString(line, config::InboundTable());
    return line;
  }
  return std::nullopt;
}

void AppendTagline(const std::string& fileName, const std::string& tagline) {
  if (fileName.empty() || tagline.empty()) return;
  const std::string wanted = platform::UpperAscii(tagline);
  {
    platform::File in(fileName, "rb");
    while (in) {
      const std::optional<std::string> line = platform::ReadLine(in, 512);
      if (!line) break;
      if (platform::UpperAscii(*line) == wanted) {
        ui::InfoNotice(config::GetLanguageText(111), 2);
        return;
      }
    }
  }
  platform::File out(fileName, "ab");
  if (out) out.Write(tagline + "\n");
}

void ShowStolen(const std::string& tagline) {
  ui::ScreenGuard screen;
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 38, 12, c + 38, 16, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 config::GetLanguageText(112));
  ui::PutCentred(14, tagline.substr(0, 73), GetColour(ColourEntry::DialogText));
  ui::WaitKey(2);
}

// The last column of a text row that holds a character other than a blank (0 for an empty row).
int TextRowEnd(int row) {
  for (int x = ui::Screen().columns - 1; x >= 1; --x)
    if (ui::CellChar(x, row) != ' ' && ui::CellChar(x, row) != 0) return x;
  return 0;
}

// A block cursor over the text area: the first Enter marks the start, the second takes the marked
// characters of that row. Nothing after Esc.
std::optional<std::string> PickFromScreen() {
  ui::SavedScreen saved = ui::SaveScreen();
  const ui::ScreenState& s = ui::Screen();
  const uint8_t headerAttr = GetColour(ColourEntry::ReaderHeader);
  auto prompt = [&](int text) {
    ui::ClearBox(1, 5, s.columns, 5, headerAttr);
    ui::PutCentred(5, config::GetLanguageText(text), GetColour(ColourEntry::ReaderTitle));
  };
  prompt(109);
  const platform::CursorShape shapeBefore = ui::GetCursorShape();
  ui::SetCursorShape(platform::CursorShape::Thick);

  int row = kFirstTextRow, column = 1, start = 0;
  auto paint = [&] {
    // The row as it was, then the marked cells.
    for (int x = 1; x <= s.columns; ++x)
      ui::SetCellAttr(x, row, uint8_t(saved.cells[size_t((row - 1) * s.columns + (x - 1))] >> 8));
    if (start) ui::SetBoxAttr(start, row, column, row, kMarkedAttr);
    ui::SetCursor(column, row);
  };
  std::optional<std::string> picked;
  for (;;) {
    paint();
    const ui::Key key = ui::ReadFullKey();
    const int end = std::max(TextRowEnd(row), 1);
    if (key.Is(ui::kEsc)) break;
    if (key.Is(ui::kEnter)) {
      if (!start) {
        start = column;
        prompt(110);
        continue;
      }
      std::string text;
      for (int x = start; x <= column && text.size() < kPickedLength; ++x) text += char(ui::CellChar(x, row));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      picked = text;
      break;
    }
    if (!key.Extended()) continue;
    switch (key.scan) {
      case ui::scan::Up:
        if (!start && row > kFirstTextRow) --row;
        break;
      case ui::scan::Down:
        if (!start && row < s.rows) ++row;
        break;
      case ui::scan::PgUp:
        if (!start) row = kFirstTextRow;
        break;
      case ui::scan::PgDn:
        if (!start) row = s.rows;
        break;
      case ui::scan::Home:
        column = start ? start : 1;
        break;
      case ui::scan::Left:
        if (column > (start ? start : 1)) --column;
        break;
      case ui::scan::Right:
        if (start ? column < end : column < s.columns - 1) ++column;
        break;
      case ui::scan::End:
        column = std::max(end, start);
        break;
      default:
        break;
    }
    if (!start) column = std::min(column, s.columns - 1);
  }
  ui::SetCursorShape(shapeBefore);
  ui::RestoreScreen(saved);
  return picked;
}

enum class EditEnd { Save, Cancel, Pick };

// The steal-and-edit window once: the tagline and its file edited until saved, left or a screen pick.
EditEnd EditOnce(std::string& tagline, std::string& fileName) {
  ui::ScreenGuard screen;
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 38, 12, c + 38, 19, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 config::GetLanguageText(105));
  const uint8_t text = GetColour(ColourEntry::DialogText), hot = GetColour(ColourEntry::DialogHotText);
  ui::PutText(c - 36, 14, config::GetLanguageText(106), text);
  ui::PutText(c - 36, 15, config::GetLanguageText(107), text);
  ui::PutText(c - 36, 17, "Alt-C", hot);
  ui::PutText(c - 31, 17, config::GetLanguageText(108), text);

  ui::FormHotkeysState& form = ui::FormHotkeys();
  const ui::FormHotkeysState before = form;
  form = ui::FormHotkeysState{};
  form.letters = {uint32_t('C')};
  EditEnd end = EditEnd::Cancel;
  int field = 0;
  for (;;) {
    std::string& value = field == 0 ? tagline : fileName;
    const ui::EditLineResult result =
        ui::EditLine(c - 29, 14 + field, int(field == 0 ? kTaglineLength : kFileNameLength), 68, value,
                     ui::kEditFormMode | ui::kEditNavigation, hot, text, hot);
    if (result == ui::kEditEnter && form.pendingLetter == 'C') {
      end = EditEnd::Pick;
      break;
    }
    if (result == ui::kEditEsc) break;
    if (result == ui::kEditF10 || (result == ui::kEditEnter && field == 1)) {
      end = EditEnd::Save;
      break;
    }
    field = 1 - field;  // Enter, Up and Down alike go to the other field
  }
  form = before;
  return end;
}

}  // namespace

ReaderAction StealTagline(bool edit) {
  std::optional<std::string> found = FindTagline();
  if (!found && !edit) {
    ui::ErrorNotice(config::GetLanguageText(113), 2);
    return ReaderAction::Wait;
  }
  std::string fileName = TaglineFileName();
  std::string tagline = found ? *found : std::string();
  if (!edit) {
    ShowStolen(tagline);
    AppendTagline(fileName, tagline);
    return ReaderAction::Wait;
  }
  if (tagline.size() > kTaglineLength) tagline.resize(kTaglineLength);
  for (;;) {
    const EditEnd end = EditOnce(tagline, fileName);
    if (end == EditEnd::Cancel) return ReaderAction::Wait;
    if (end == EditEnd::Save) break;
    const std::optional<std::string> picked = PickFromScreen();
    if (!picked) return ReaderAction::Wait;
    tagline = *picked;
  }
  AppendTagline(fileName, tagline);
  return ReaderAction::Wait;
}

}  // namespace reader
