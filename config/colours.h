// The 126 colour entries of colors.cfg: one PC text attribute each.
#pragma once

#include <cstdint>
#include <string>

#include "config/colourentry.h"

namespace config {

enum class ColourLoadFailure { None, NotFound, LinesMissing };

// Reads the colour file; on failure the message and its kind (which sizes its window).
ColourLoadFailure LoadColours(std::string& error, const std::string& fileName = "colors.cfg");
uint8_t GetColour(ColourEntry entry);
void SetColour(ColourEntry entry, uint8_t attribute);  // tests

}  // namespace config
