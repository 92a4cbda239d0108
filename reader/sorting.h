// The order in which an area's messages are read: as they came, or sorted by subject, sender or
// addressee.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class MailPacket;
}

namespace reader {

// The preference's sort keys.
enum SortKey : uint8_t { kUnsorted = 0, kBySubject = 1, kBySender = 2, kByAddressee = 3 };

// The field of message n of the current area that a sort key names (empty for kUnsorted), as given by
// the packet.
std::string MessageField(model::MailPacket& packet, uint32_t n, int sortKey);
// The field as sorting compares it: through the inbound table and upper-cased.
std::string SortableField(model::MailPacket& packet, uint32_t n, int sortKey);

// Sorts message numbers of the current area by the field; equal fields keep the smaller number first.
void SortMessages(model::MailPacket& packet, std::vector<uint32_t>& order, int sortKey);

}  // namespace reader
