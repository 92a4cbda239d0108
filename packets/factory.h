// The packet object of each format.
#pragma once

#include <cstdint>
#include <string>

namespace packets {

// Creates the packet object of the type code, makes it the current packet and opens it with the path
// prefix. On any result but 0 the object is closed and released again (no current packet).
int CreatePacketObject(const std::string& pathPrefix, uint8_t typeCode);
// Closes and releases the current packet, if any.
void DestroyPacketObject();

}  // namespace packets
