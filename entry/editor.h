// The internal editor: a full-screen editor for the message temp file, used when the editor command is
// "!". It wraps words at 79 columns and saves each paragraph as one line.
#pragma once

#include <cstdint>
#include <string>

#include "config/colourentry.h"

namespace entry {

enum class EditorExit : uint8_t {
  Aborted = 0,    // Ctrl-A on a text that was not changed: the file is as it was
  Saved = 1,      // Ctrl-X: the file holds the text (also when it could not be written)
  Abandoned = 2,  // Ctrl-A, and the user said yes to throwing the changes away: the file is as it was
};

// Edits the file (a missing one starts an empty text) until Ctrl-X or Ctrl-A; Ctrl-A on a changed text
// asks first. The screen is restored.
EditorExit RunInternalEditor(const std::string& fileName);

// The line's colour class on screen: tagline, quote or plain text (colour entries).
config::ColourEntry EditorLineColourEntry(const std::string& text);

}  // namespace entry
