// The outbound mail manager's viewer of one stored reply, and moving a reply to another area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reader {

// Shows the reply at position of order (stored reply numbers) until the user leaves; position follows
// the replies shown, and order is sorted again when editing added replies. True when the user left by
// moving past the last reply.
bool ViewStoredReply(std::vector<uint16_t>& order, size_t& position, uint8_t sortOrder);

// The area picker from the reply's area on: the reply moves to the chosen area (its status following
// what the area allows). The reply must be read into the reply header.
void MoveReplyToArea(uint32_t reply);

}  // namespace reader
