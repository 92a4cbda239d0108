#include "reader/readingstate.h"

#include "platform/stateslot.h"

namespace reader {
namespace {
using Slot = platform::StateSlot<ReadingState>;
}  // namespace

ReadingState& Reading() { return Slot::Get(); }
void ResetReading() { Slot::Reset(); }

ReaderState& Reader() { return Reading().reader; }
IndexFileState& IndexFile() { return Reading().indexFile; }

}  // namespace reader
