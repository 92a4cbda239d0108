// The installer's own screens, drawn in fixed attributes.
#pragma once

#include <optional>
#include <string>

#include "ui/screen.h"

namespace install {

// The installer's windows stand where they stand on an 80-column screen, moved to the middle of a wider
// one.
inline int Column(int x) { return x + ui::Screen().columns / 2 - 40; }

// The title row, the background and the programme window (the reader's start picture).
void DrawTitlePicture();
// The installation window with its question.
void DrawInstallationWindow();
// The directory prompt until the directory exists or is made; nothing when the user pressed Esc.
std::optional<std::string> AskDirectory(const std::string& initial);
// The shared windows (error window, program information) in the installer's fixed attributes.
void SetFixedWindowColours();

}  // namespace install
