// The list screens: one text field per row, edited in turn.
#include <algorithm>

#include "config/configfields.h"
#include "config/configrecord.h"
#include "platform/fileutil.h"
#include "setup/setupscreens.h"
#include "setup/setupui.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;

namespace {

// A directory and its separator must fit the 256 bytes of the field.
constexpr int kPathLength = 254;

const FieldScreen kScreens[] = {
    {"Archivers", 8, 10, 72, 23, 10, 30, 11, false,
     {{"RAR Compression   : ", "rarPackCommand"},
      {"RAR Decompression : ", "rarUnpackCommand"},
      {"ZIP Compression   : ", "zipPackCommand"},
      {"ZIP Decompression : ", "zipUnpackCommand"},
      {"ARJ Compression   : ", "arjPackCommand"},
      {"ARJ Decompression : ", "arjUnpackCommand"},
      {"LHA Compression   : ", "lhaPackCommand"},
      {"LHA Decompression : ", "lhaUnpackCommand"},
      {"UC2 Compression   : ", "uc2PackCommand"},
      {"UC2 Decompression : ", "uc2UnpackCommand"},
      {"AUX Compression   : ", "auxPackCommand"},
      {"AUX Decompression : ", "auxUnpackCommand"}}},
    {"External programs", 8, 10, 72, 23, 10, 30, 11, false,
     {{"Message editor    : ", "messageEditor"},
      {"Spell checker     : ", "spellChecker"},
      {"Tagline manager   : ", "taglineManager"},
      {"External program 1: ", "externalPrograms[0]"},
      {"External program 2: ", "externalPrograms[1]"},
      {"External program 3: ", "externalPrograms[2]"},
      {"External program 4: ", "externalPrograms[3]"},
      {"External program 5: ", "externalPrograms[4]"},
      {"External program 6: ", "externalPrograms[5]"},
      {"External program 7: ", "externalPrograms[6]"},
      {"External program 8: ", "externalPrograms[7]"},
      {"External program 9: ", "externalPrograms[8]"}}},
    {"Directories", 8, 10, 72, 19, 10, 30, 11, true,
     {{"Data files        : ", "dataDir", kPathLength},
      {"Message packets   : ", "packetDir", kPathLength},
      {"Reply packets     : ", "replyPacketDir", kPathLength},
      {"Work path         : ", "workDir", kPathLength},
      {"Reply work path   : ", "replyWorkDir", kPathLength},
      {"Unpacked packets  : ", "unpackedDir", kPathLength},
      {"Old msg packets   : ", "oldPacketDir", kPathLength},
      {"PGP.EXE path      : ", "pgpPath", kPathLength}}},
    {"Name settings", 10, 12, 74, 18, 12, 32, 13, false,
     {{"Your name         :", "userName", 35, 35},
      {"Internet address  :", "internetAddress", 128, 41},
      {"PGP USER ID       :", "pgpUserId", 50, 41},
      {"Temp msgtxt file  :", "tempMessageFile", 60, 41},
      {"Title Name        :", "titleTemplate", 60, 41}}},
};

const config::ConfigField& Field(const FieldRow& row) { return *config::FindConfigField(row.field); }

void DrawValue(const FieldScreen& screen, int i) {
  const FieldRow& row = screen.rows[size_t(i)];
  const int y = screen.firstRow + i;
  const uint8_t attr = Colour(ColourEntry::WindowValue);
  ui::ClearBox(screen.valueColumn - 1, y, screen.x2 - 1, y, Colour(ColourEntry::WindowFrame));
  std::string text = config::ConfigFieldText(config::Cfg(), Field(row));
  ui::PutText(screen.valueColumn, y, text.substr(0, size_t(std::min(row.width, screen.x2 - screen.valueColumn))),
              attr);
}

void Draw(const FieldScreen& screen) {
  OpenSetupWindow(screen.x1, screen.y1, screen.x2, screen.y2, screen.title);
  for (size_t i = 0; i < screen.rows.size(); ++i) {
    ui::PutText(screen.labelColumn, screen.firstRow + int(i), screen.rows[i].label, Colour(ColourEntry::WindowText));
    DrawValue(screen, int(i));
  }
}

void OfferMissingPaths(const FieldScreen& screen) {
  for (const FieldRow& row : screen.rows) {
    const std::string path = config::ConfigFieldText(config::Cfg(), Field(row));
    if (!path.empty() && !platform::DirExists(path)) ui::AskCreatePath(path);
  }
}

}  // namespace

const FieldScreen& GetFieldScreen(FieldScreenId id) { return kScreens[int(id)]; }

void RunFieldScreen(const FieldScreen& screen) {
  {
    ui::ScreenGuard guard;
    guard.Draw([&] { Draw(screen); });
    const int count = int(screen.rows.size());
    for (int i = 0;;) {
      const FieldRow& row = screen.rows[size_t(i)];
      const config::ConfigField& field = Field(row);
      std::string text = config::ConfigFieldText(config::Cfg(), field);
      const int maxLength = std::min(row.maxLength, int(field.width) - 1);
      ui::EditLineResult result = EditSetupField(screen.valueColumn, screen.firstRow + i, maxLength, row.width,
                                                 text, ui::kEditFormMode | ui::kEditNavigation);
      if (screen.paths) text = config::ExpandHomeDirectory(text);
      config::SetConfigFieldText(config::Cfg(), field, text);
      DrawValue(screen, i);
      if (result == ui::kEditEsc) break;
      if (result == ui::kEditEnter || result == ui::kEditDown) i = Wrap(i, 1, count);
      if (result == ui::kEditUp) i = Wrap(i, -1, count);
    }
    ui::HideCursor();
  }
  if (screen.paths) OfferMissingPaths(screen);
}

}  // namespace setup
