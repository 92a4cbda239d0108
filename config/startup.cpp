#include "config/startup.h"

#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/configuration.h"
#include "config/language.h"
#include "config/mainactions.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/messageentry.h"
#include "entry/taglines.h"
#include "entry/templates.h"
#include "model/templatehook.h"
#include "platform/console.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace config {

namespace {
constexpr const char* kTitle = "Corvalind/386 v1.00b";

int Centre() { return ui::Screen().columns / 2; }

// The size the configured video mode asks for, or nothing when the mode is to be kept.
bool SelectedVideoMode(const ConfigRecord& r, int& columns, int& rows) {
  if (r.videoModeNumber < 1 || r.videoModeNumber > 5) return false;
  const VideoModeEntry& mode = r.videoModes[r.videoModeNumber - 1];
  if (mode.ax < 2 || mode.columns < 80) return false;
  columns = mode.columns;
  rows = mode.rows;
  return true;
}

// A terminal smaller than the mode is asked to grow; nothing waits for it: most terminals ignore the
// request, and one that follows it is taken at its new size at the next key wait. The screen starts at
// the size the terminal has (never less than 80 x 25). True when the terminal was asked.
bool SwitchScreenSize(int columns, int rows) {
  platform::Console& console = platform::ActiveConsole();
  const bool ask = console.Columns() < columns || console.Rows() < rows;
  if (ask) console.RequestSize(columns, rows);
  ui::ResetScreen(std::max(console.Columns(), 80), std::max(console.Rows(), 25));
  return ask;
}

void ShowCreatedMessage() {
  ui::ScreenGuard guard;
  guard.Draw([] {
    int c = Centre();
    ui::OpenWindow(c - 33, 7, c + 33, 11, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                   nullptr);
    ui::PutCentred(9, "Configuration file not found, created new with default settings",
                   GetColour(ColourEntry::ErrorHotText));
  });
  ui::WaitKey(5);
}

// The format texts of language.dat that were replaced by English ones, three numbers at most (the notice
// fits 80 columns).
std::string ReplacedFormatsNotice(const std::vector<int>& texts) {
  constexpr size_t kShown = 3;
  std::string numbers;
  for (size_t i = 0; i < texts.size() && i < kShown; ++i) numbers += (i ? ", " : "") + std::to_string(texts[i]);
  if (texts.size() > kShown) numbers += " and " + std::to_string(texts.size() - kShown) + " more";
  return std::string("language.dat ") + (texts.size() == 1 ? "text " : "texts ") + numbers +
         ": wrong placeholders, English used";
}

void OfferMissingDirectories() {
  ConfigRecord& r = Cfg();
  for (auto* dir : {&r.dataDir, &r.packetDir, &r.replyPacketDir, &r.workDir, &r.replyWorkDir, &r.unpackedDir,
                    &r.oldPacketDir}) {
    std::string path = platform::FieldText(*dir);
    if (!platform::DirExists(path)) ui::AskCreatePath(path);
  }
}

void CommandLinePacketMissing(const std::string& name) {
  int c = Centre();
  const std::string text = GetLanguageText(214);
  int h = std::max(int(text.size()) / 2, int(name.size()));
  ui::OpenWindow(c - h - 2, 7, c + h + 2, 11, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                 name.c_str());
  ui::PutCentred(9, text, GetColour(ColourEntry::ErrorHotText));
  ui::WaitKey(3);
}
}  // namespace

StartupState& Startup() { return Configuration().startup; }

void ShowColourFailure(const std::string& message, bool notFound) {
  int c = Centre();
  int half = notFound ? 25 : 27;
  ui::OpenWindow(c - half, 10, c + half + (notFound ? 1 : 0), 14, 76, 79, nullptr);
  ui::PutCentred(12, message, 79);
  ui::ReadFullKey();
}

void ShowHelpScreen() {
  int c = Centre();
  ui::OpenWindow(c - 32, 7, c + 32, 19, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 "Corvalind/386 v1.00b - Command line help");
  ui::PutCentred(9, "cor386 [/v] [/c<fname>] [/m] [packet]", GetColour(ColourEntry::DialogHotText));
  static const struct {
    int row;
    const char* text;
  } lines[] = {
      {11, "packet : a mail packet of the download directory, which is"},
      {12, "         opened at once"},
      {14, "/v : Keep the terminal's size; the video mode setting is"},
      {15, "     not used."},
      {16, "/c : Read the settings from file <fname> instead of"},
      {17, "     CorDOS.CFG in this directory."},
      {18, "/m : Accepted for older command lines; it changes nothing."},
  };
  for (const auto& line : lines) ui::PutText(c - 30, line.row, line.text, GetColour(ColourEntry::DialogText));
  ui::ReadFullKey();
}

namespace {
// The background every screen stands on, for the screen's size.
void DrawStartPicture() {
  ui::ScreenState& s = ui::Screen();
  ui::ClearBox(1, 1, s.columns, 1, GetColour(ColourEntry::TitleBar));
  ui::PutCentred(1, " Corvalind/386 v1.00b ", GetColour(ColourEntry::TitleBar));
  s.clockAttr = GetColour(ColourEntry::TitleClock);
  for (int y = 2; y <= s.rows; ++y)
    for (int x = 1; x <= s.columns; ++x) ui::PutChar(x, y, 177, GetColour(ColourEntry::Background));
  int c = Centre();
  ui::OpenWindow(c - 35, 15, c + 36, 21, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                 kTitle);
  ui::PutCentred(17, "Blue Wave, QWK, OMEN, SOUP & Hippo v2 Compatible Offline Mail Reader",
                 GetColour(ColourEntry::WindowText));
}
}  // namespace

void DrawStartScreen() {
  ui::HideCursor();
  ui::ClearScreen();
  DrawStartPicture();
  ui::Screen().clockAllowed = true;
  ui::DrawClock();
}

RunResult RunCorvalind(const std::vector<std::string>& arguments) {
  StartupState& s = Startup();
  s = StartupState{};
  ui::Screen().clockAllowed = false;
  platform::Console& console = platform::ActiveConsole();
  s.startupColumns = console.Columns();
  s.startupRows = console.Rows();
  ui::ResetScreen(std::max(s.startupColumns, 80), std::max(s.startupRows, 25));

  std::string error;
  ColourLoadFailure colours = LoadColours(error);
  if (colours != ColourLoadFailure::None) {
    ShowColourFailure(error, colours == ColourLoadFailure::NotFound);
    return {1, false};
  }

  Config().configFileName = "CorDOS.CFG";
  if (ParseCommandLine(arguments) == CommandLineResult::Help) {
    ShowHelpScreen();
    return {0, false};
  }

  if (!LoadLanguage(error)) {
    ui::ErrorBox(error);
    return {1, false};
  }

  s.configCreated = LoadConfig();
  NormaliseConfig(Cfg());
  ApplyDefaultPreferences();

  int columns = 0, rows = 0;
  if (!s.keepStartupVideoMode && !SelectedVideoMode(Cfg(), columns, rows)) s.keepStartupVideoMode = true;
  if (!s.keepStartupVideoMode) s.sizeRequested = SwitchScreenSize(columns, rows);

  DrawStartScreen();
  ui::ScreenLayer background(DrawStartPicture);
  if (!ReplacedFormatTexts().empty()) ui::ErrorNotice(ReplacedFormatsNotice(ReplacedFormatTexts()), 10);
  OfferMissingDirectories();
  // A second copy would clear the first one's packet and replies away.
  InstallationHold hold;
  if (!hold.Held()) return {1, false};
  ResetTranslationTables();
  // The Blue Wave upload header's templates are expanded as message entry expands its own, and the
  // GETTAG macro may choose a tagline.
  model::SetTemplateExpander(&entry::ExpandTemplate);
  entry::InstallTaglineMacro();
  if (s.configCreated) ShowCreatedMessage();
  entry::KeepTextOfAStoppedRun();
  ResumeInterruptedWork();

  if (!s.commandLinePacket.empty()) {
    if (platform::FileExists(platform::FieldText(Cfg().packetDir) + s.commandLinePacket))
      OpenPacketList(s.commandLinePacket);
    else
      CommandLinePacketMissing(s.commandLinePacket);
  } else {
    RunMainMenu();
  }

  if (s.sizeRequested) {
    platform::Console& c = platform::ActiveConsole();
    if (c.Columns() != s.startupColumns || c.Rows() != s.startupRows) c.RequestSize(s.startupColumns, s.startupRows);
  }
  ui::ClearScreen();
  ui::PresentScreen();
  return {0, true};
}

}  // namespace config
