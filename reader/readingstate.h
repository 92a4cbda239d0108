// The reader's state object: the reader's own state and the index file it reads the index views from.
// Reader, IndexFile and Search reach their part.
#pragma once

#include "reader/indexfile.h"
#include "reader/readerstate.h"
#include "reader/searchtext.h"

namespace reader {

struct ReadingState {
  ReaderState reader;
  IndexFileState indexFile;
  SearchState search;
};

ReadingState& Reading();
// The reader not running, no index file open.
void ResetReading();

}  // namespace reader
