// The title scan: the messages of the view one per row, and the way back into reading.
#pragma once

#include <cstdint>

namespace reader {

// Draws the row of a position of the view on a screen row of the list (a blank row past the count).
void DrawTitleScanRow(int row, uint32_t position);

// What the user chose in the title scan.
enum class TitleScanResult { Read, Leave };
// Runs the list from the reader's bar and top; on Read the chosen bar and top are the reader's.
TitleScanResult TitleScan();

}  // namespace reader
