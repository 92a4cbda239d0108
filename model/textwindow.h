// The 4096-byte window through which message texts and text files are read.
#pragma once

#include <cstdint>

#include "model/textlines.h"
#include "platform/files.h"

namespace model {

inline constexpr uint32_t kTextWindowSize = 4096;

inline bool TextWindowHolds(const TextState& text, uint64_t offset) {
  return offset >= text.textBufferFirst && offset <= text.textBufferLast;
}

inline void EmptyTextWindow(TextState& text) {
  text.textBufferFirst = 1;
  text.textBufferLast = 0;
}

// Reads up to bytes (at most the window size) from offset into the window; false, with the window empty,
// when nothing could be read.
bool FillTextWindow(TextState& text, platform::File& file, uint64_t offset, uint64_t bytes);

}  // namespace model
