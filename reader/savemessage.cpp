#include "reader/savemessage.h"

#include <cctype>
#include <optional>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "reader/marks.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace reader {
namespace {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

constexpr const char* kMessageTemplate = "savemsg.tpl";
constexpr const char* kReplyTemplate = "saverep.tpl";
constexpr uint8_t kCheckMark = 251;
// Saved text is laid out for this many columns whatever the screen.
constexpr int kSaveColumns = 79;
// Lines end the way this platform's text files do.
constexpr std::string_view kLineEnd = "\n";

enum class Existing { Append, Overwrite, AnotherName };

// A default name comes from macros whose values (subjects, area tags) may hold a separator: those values
// must not lead anywhere but to a plain name. A directory written literally before the first macro is the
// user's own and stays.
std::string DefaultFileName(const std::string& pattern) {
  std::string directory, rest = pattern;
  const size_t slash = pattern.rfind(platform::kPathSeparator);
  if (slash != std::string::npos && pattern.find('@') > slash) {
    directory = pattern.substr(0, slash + 1);
    rest = pattern.substr(slash + 1);
  }
  std::string name = entry::ExpandTemplate(rest);
  for (char& c : name)
    if (c == platform::kPathSeparator || c == '\r' || c == '\n') c = '_';
  if (name == "." || name == "..") name.clear();
  return directory + name;
}

// The file name dialog with its "without header" option. Nothing after Esc or an empty name.
std::optional<std::string> AskFileName(std::string name, bool& noHeader) {
  ui::ScreenGuard screen;
  const int columns = ui::Screen().columns;
  ui::OpenWindow(5, 10, columns - 4, 16, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 GetLanguageText(114));
  ui::PutCentred(12, GetLanguageText(115), GetColour(ColourEntry::DialogText));
  ui::Screen().labelAttr = GetColour(ColourEntry::DialogText);
  ui::Screen().hotAttr = GetColour(ColourEntry::DialogHotText);
  const char hot = ui::PutHotText(columns / 2 - 14, 14, GetLanguageText(116));
  auto drawCheck = [&] {
    ui::PutChar(columns / 2 - 13, 14, noHeader ? kCheckMark : ' ', GetColour(ColourEntry::DialogHotText));
  };
  if (noHeader) drawCheck();

  ui::FormHotkeysState& form = ui::FormHotkeys();
  const ui::FormHotkeysState before = form;
  form = ui::FormHotkeysState{};
  if (hot) form.letters = {uint32_t(std::toupper(uint8_t(hot)))};

  ui::EditLineResult result;
  for (;;) {
    result = ui::EditLine(7, 13, 255, columns - 12, name, ui::kEditFormMode, GetColour(ColourEntry::DialogText),
                          GetColour(ColourEntry::DialogHotText), GetColour(ColourEntry::DialogHotText));
    if (result != ui::kEditEnter || form.pendingLetter == 0) break;
    noHeader = !noHeader;
    drawCheck();
  }
  form = before;
  if (result == ui::kEditEsc || name.empty()) return std::nullopt;
  return name;
}

// The question about a save file that is already there. Esc gives another name.
Existing AskExisting() {
  ui::ScreenGuard screen;
  const int centre = ui::Screen().columns / 2;
  const int w = config::LongestText(117, 120) / 2;
  const int x1 = centre - w - 3, x2 = centre + w + 3;
  const uint8_t frame = GetColour(ColourEntry::DialogFrame);
  ui::OpenWindow(x1, 18, x2, 22, frame, GetColour(ColourEntry::DialogTitle), GetLanguageText(117));
  auto drawChoice = [&](int i, bool chosen) {
    ui::ClearBox(x1 + 1, 19 + i, x2 - 1, 19 + i, frame);
    ui::PutCentred(19 + i, GetLanguageText(118 + i), GetColour(ColourEntry::DialogHotText));
    if (chosen) ui::SetBoxAttr(x1 + 1, 19 + i, x2 - 1, 19 + i, GetColour(ColourEntry::DialogBar));
  };
  int chosen = 0;
  for (int i = 0; i < 3; ++i) drawChoice(i, i == chosen);
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Is(ui::kEnter)) return Existing(chosen);
    if (key.Is(ui::kEsc)) return Existing::AnotherName;
    int next = chosen;
    if (key.IsScan(ui::scan::Up)) next = (chosen + 2) % 3;
    if (key.IsScan(ui::scan::Down)) next = (chosen + 1) % 3;
    if (next == chosen) continue;
    drawChoice(chosen, false);
    chosen = next;
    drawChoice(chosen, true);
  }
}

// The template's lines, comments left out, each expanded. A missing template gives nothing.
void WriteTemplate(platform::File& out, const char* templateName) {
  platform::File in;
  if (!in.Open(templateName, "rb")) return;
  while (std::optional<std::string> line = platform::ReadLine(in, 4096)) {
    if (!line->empty() && (*line)[0] == ';') continue;
    out.Write(entry::ExpandTemplate(*line));
    out.Write(kLineEnd);
  }
}

// The reply text file of the reply header, when its name is a plain one.
std::optional<std::string> ReplyTextPath() {
  const std::string& name = model::CurrentReplyHeader().fileName;
  if (!model::IsPlainReplyFileName(name)) return std::nullopt;
  return model::ReplyTextPath(name);
}

// Loads the text to be saved (the message's, or the reply file's); false when there is none.
bool LoadSaveText(model::MailPacket& packet, const std::optional<std::string>& replyPath) {
  if (replyPath) return packet.LoadTextFile(*replyPath);
  packet.LoadText();  // a text that fails to load still has its one line to give
  return true;
}

// The text laid out for 79 columns without justification, then laid out again for the screen.
void WriteText(platform::File& out, model::MailPacket& packet, bool reply) {
  const std::optional<std::string> replyPath = reply ? ReplyTextPath() : std::nullopt;
  if (reply && !replyPath) return;

  config::ConfigRecord& cfg = config::Cfg();
  const uint8_t justifyMode = cfg.justifyMode;
  const uint32_t textWidth = packet.message.textWidth;
  const int screenColumns = model::TextOptions().screenColumns;
  cfg.justifyMode = 0;
  packet.message.textWidth = kSaveColumns;
  model::TextOptions().screenColumns = kSaveColumns;

  if (LoadSaveText(packet, replyPath)) {
    char buffer[256];
    for (uint32_t n = 1; n <= packet.message.lineCount; ++n) {
      out.Write(reply ? packet.GetFileLine(buffer, n) : packet.GetTextLine(buffer, n));
      out.Write(kLineEnd);
    }
  }

  cfg.justifyMode = justifyMode;
  packet.message.textWidth = textWidth;
  model::TextOptions().screenColumns = screenColumns;
  LoadSaveText(packet, replyPath);
}

// The templates of a message name its area, whichever view it was shown in.
void NameTheMessageArea(model::MailPacket& packet, uint16_t flagWord) {
  entry::TemplateContext& context = entry::Templates();
  context.flagWord = flagWord;
  const model::AreaRecord* record = packet.CurrentAreaRecord();
  const uint32_t area = record ? packet.FindAreaByNumber(platform::FieldText(record->areaNumber).c_str()) : 0;
  if (area == 0) return;
  context.areaTag = packet.GetAreaTag(area);
  context.areaTitle = packet.GetAreaTitle(area);
  config::TranslateString(context.areaTitle, config::InboundTable());
}

}  // namespace

void SaveToFile(bool reply, uint32_t message, uint16_t& flagWord) {
  auto& packet = model::CurrentPacket();
  if (!packet) return;
  if (!reply) NameTheMessageArea(*packet, flagWord);

  const config::PreferenceRecord& preferences = config::Preferences();
  std::string name = DefaultFileName(platform::FieldText(reply ? preferences.replySaveFile : preferences.saveFile));
  bool noHeader = false;
  bool append = false;
  std::string path;
  for (;;) {
    std::optional<std::string> typed = AskFileName(name, noHeader);
    if (!typed) return;
    name = *typed;
    // The user's name as typed; an existing file of another letter case is the same file.
    path = platform::ResolvePath(name);
    const uint8_t misc = config::Cfg().miscFlags;
    if (!(misc & config::kAskAppendSaveFile)) {
      append = misc & config::kAppendSaveFile;
      break;
    }
    if (!platform::File(path, "rb")) break;  // nothing there yet: nothing to ask
    const Existing answer = AskExisting();
    if (answer == Existing::AnotherName) continue;
    append = answer == Existing::Append;
    break;
  }

  platform::File out;
  if (!out.Open(path, append ? "ab" : "wb")) return;
  if (!noHeader) WriteTemplate(out, reply ? kReplyTemplate : kMessageTemplate);
  WriteText(out, *packet, reply);
  out.Write(kLineEnd);
  out.Close();

  if (!reply && !(flagWord & model::kMsgSaved)) ToggleSaved(message, flagWord);
}

void SaveReplyToFile() {
  uint16_t unused = 0;
  SaveToFile(true, 0, unused);
}

}  // namespace reader
