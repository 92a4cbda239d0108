// The reader's state while it runs: the view, the order of its messages, where the bar stands, and the
// shown message. The title scan shares the bar and top, so leaving the reader for the list and coming
// back lands on the same message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "reader/messagereader.h"
#include "ui/keybindings.h"

namespace reader {

struct ReaderState {
  ReaderView view = 0;
  // For position p (1-based) order[p - 1] is the message number in the area (area view) or the record
  // number in the index file (index views).
  std::vector<uint32_t> order;
  uint32_t count = 0;
  uint32_t bar = 1, top = 0;  // the position is bar + top
  uint16_t flagWord = 0;      // flag word of the shown message
  uint32_t firstLine = 0;     // text lines scrolled off above the text area
  ui::KeyTable keys;
  bool searchMode = false;
  uint8_t justifyAtEntry = 0;  // justifyMode as it was when the reader started
  // The area of the shown message (changes per message in the index views) and the message's number
  // in that area.
  uint32_t areaIndex = 0;
  std::string areaTag, areaTitle;
  uint32_t messageNumber = 0;
  model::MessageHeader header{};  // the shown message's header as it was selected
  model::MessageHeader shownHeader{};  // the header as the reader shows it (after the text was loaded)
  int wrappedColumns = 0;              // the screen width the shown text was loaded for
  uint8_t sortKey = 0;            // how the view was sorted (0: not sorted)
  std::string title;  // the view's title, through the inbound table
  // Thread targets of the shown message (0 when it has none).
  uint32_t replyToPosition = 0, nextReplyPosition = 0;
  uint32_t barBeforeSearch = 1, topBeforeSearch = 0;  // where the search inside the view started
  bool running = false;

  uint32_t Position() const { return bar + top; }
  bool IsIndexView() const { return view < 0; }
};
ReaderState& Reader();

// Makes the message at a position of the view current and returns its number in its area (0 when the
// position or its area cannot be selected). Index views read the record and make its area current.
// area, when given, receives the message's area index.
uint32_t SelectPosition(uint32_t position, uint32_t* area = nullptr);

// The area number string of an area (1-based index), empty when there is no such area.
std::string AreaNumberOf(uint32_t area);

}  // namespace reader
