// The installer's own screens, drawn in fixed attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace install {

// The installer's windows stand where they stand on an 80-column screen, whatever its width, so that a
// new terminal size keeps them and their fields in place; their texts are centred as on that screen.
void PutCentred80(int y, const std::string& text, uint8_t attr);

// The title row, the background and the programme window (the reader's start picture).
void DrawTitlePicture();
// The installation window with its question.
void DrawInstallationWindow();
// The directory prompt until the directory exists or is made; nothing when the user pressed Esc.
std::optional<std::string> AskDirectory(const std::string& initial);
// The shared windows (error window, program information) in the installer's fixed attributes.
void SetFixedWindowColours();

}  // namespace install
