// The reader's state object: the reader's own state and the index file it reads the index views from.
// Reader and IndexFile reach their part.
#pragma once

#include "reader/indexfile.h"
#include "reader/readerstate.h"

namespace reader {

struct ReadingState {
  ReaderState reader;
  IndexFileState indexFile;
};

ReadingState& Reading();
// The reader not running, no index file open.
void ResetReading();

}  // namespace reader
