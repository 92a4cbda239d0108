// The reader's header: rows 1 to 6 above the text with the view title and clock, the message's place,
// number, sender, addressee, subject, date, flags and marks, and the row of table names, thread
// targets and the line count.
#pragma once

#include <cstdint>

#include "model/records.h"

namespace reader {

// Rows 1 to 5 for the message with that header and the reader's flag word.
void DrawHeader(const model::MessageHeader& h);
// The four flag words and four mark words in the colours of the flag word's bits.
void DrawFlagsAndMarks(uint16_t flagWord);
// Finds the positions of the messages the shown one answers and is answered by (area views).
void FindThreadPositions();
// Row 6.
void DrawInfoRow();

}  // namespace reader
