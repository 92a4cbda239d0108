#include "packets/packetcounts.h"

#include <cstring>

#include "model/mailpacket.h"

namespace packets {

PacketCounts CountPacketMessages() {
  PacketCounts counts;
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return counts;
  for (uint32_t area = 1; area <= packet->facts.areaCount; ++area) {
    const model::AreaRecord* record = packet->GetArea(area);
    if (!record) continue;
    // The area window may move while the area is selected; keep the number.
    char number[sizeof record->areaNumber + 1] = {};
    std::memcpy(number, record->areaNumber, sizeof record->areaNumber);
    if (!packet->SelectArea(number)) continue;
    counts.total += packet->GetMessageCount(number);
    counts.personal += packet->GetPersonalCount(number);
    counts.unread += packet->GetUnreadCount(number);
  }
  return counts;
}

}  // namespace packets
