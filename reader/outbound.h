// The outbound mail manager: the stored replies of the open packet before the reply packet is built, in
// a sorted list, with a viewer, deletion marks, editing again, moving to another area and saving.
#pragma once

#include <cstdint>
#include <vector>

namespace reader {

// The stored reply numbers in the order of replySort: 0 file order, 1 addressee, 2 area tag and subject,
// 3 subject (letter case ignored, texts through the inbound table).
std::vector<uint16_t> SortStoredReplies(uint8_t sortOrder);

// The list screen, with reply (1-based) highlighted, or the first one with 0.
void ManageOutboundMail(uint32_t reply);

}  // namespace reader
