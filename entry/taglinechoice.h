// The pieces of one tagline choice, shared by the chooser and the tagline list.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "entry/taglinefile.h"

namespace entry {

// One choice: the tagline file in use (an "[ALTLIST]" line switches it) and the random numbers.
struct TaglineSession {
  TaglineFile file;
  std::mt19937 random;
};

struct TaglineChoice {
  std::string text;
  bool fromFile = false;   // taken from the tagline file (cut to the screen)
  bool addToFile = false;  // typed, to be added to the tagline file
};

// A random selectable line of the session's file, switching files on "[ALTLIST]" lines: its index in the
// file the session then holds. Nothing when no line can be chosen (with a message) or an alternative file
// is missing.
std::optional<uint32_t> PickRandomTagline(TaglineSession& session);

// Runs the configured tagline manager and takes its answer, the first line of a "JH?.REP" file of the
// current directory (which is deleted). Nothing, with a message, when it left none.
std::optional<std::string> RunTaglineManager();

// The "Select tagline" list. Nothing after Esc.
std::optional<TaglineChoice> RunTaglineList(TaglineSession& session);

}  // namespace entry
