#include "packets/packetmanager.h"

#include "platform/stateslot.h"

namespace packets {
namespace {
using Slot = platform::StateSlot<PacketManagerState>;
}  // namespace

PacketManagerState& PacketManager() { return Slot::Get(); }
void ResetPacketManager() { Slot::Reset(); }

PacketSession& Session() { return PacketManager().session; }
PacketInfo& CurrentPacketInfo() { return PacketManager().packetInfo; }
UnpackLimit& UnpackLimits() { return PacketManager().unpackLimits; }

}  // namespace packets
