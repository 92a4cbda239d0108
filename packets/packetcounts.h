// The message counts of the open packet over all its areas, as packets.inf and the packet menu show them.
#pragma once

#include <cstdint>

namespace packets {

struct PacketCounts {
  uint32_t total = 0;
  uint32_t personal = 0;
  uint32_t unread = 0;
};

// Sums the counts of every area of the current packet that can be selected; zeros without a packet.
PacketCounts CountPacketMessages();

}  // namespace packets
