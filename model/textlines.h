// The loaded text of a message or file: display lines as byte ranges of the file, read through a window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace model {

enum LineKind : uint8_t {
  kLineText = 0,
  kLineQuote = 1,
  kLineTagline = 2,
  kLineTear = 3,
  kLineOrigin = 4,
  kLineHidden = 5,
  kLineEmphasis = 6,
};

struct TextLine {
  uint32_t offset = 0;  // file offset of the line's first byte
  uint8_t length = 0;   // file bytes the line covers
  uint8_t kind = kLineText;
};

struct TextState {
  std::vector<TextLine> lines;  // in order; the cursor is an index into it
  uint32_t cursorLineNumber = 0;  // 1-based, 0 when there are no lines
  bool textFromFile = false;
  platform::File textFile;
  std::vector<uint8_t> textBuffer;  // window of the message file or text file
  uint32_t textBufferFirst = 1, textBufferLast = 0;
  uint32_t extraReadLength = 0;
};

}  // namespace model
