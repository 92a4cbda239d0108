// Moving between threads of a sorted view: a thread is a run of neighbouring positions whose sort field
// is the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace reader {

// The compared field of the message at a position of the view.
using PositionField = std::function<std::string(uint32_t position)>;

// The first position after current whose field differs from current's; 0 when there is none.
uint32_t NextThreadPosition(uint32_t current, uint32_t count, const PositionField& field);
// Looking back from current - 1 down to position 2, the first position whose field differs from
// current's; position 1 when there is none.
uint32_t PreviousThreadPosition(uint32_t current, const PositionField& field);

// The reader compares fields through the inbound table and upper-cased.
std::string ReaderThreadField(uint32_t position, int sortKey);
// The title scan compares subjects ignoring letter case and names exactly.
std::string TitleScanThreadField(uint32_t position, int sortKey);

}  // namespace reader
