// The area list: one row per message area of the open packet with its number, title and counts, the usual
// way into the packet's mail.
#pragma once

#include <cstdint>

namespace reader {

// Runs the list until Esc. Enter reads the highlighted area (or, for an area without messages, offers to
// write one); the packet stays open afterwards.
void AreaList();

// A new message to "All" in an area chosen from the area list.
void EnterNewMessageFromAreaList(uint32_t area, bool privateMessage);

}  // namespace reader
