// The packet manager's state object: the session of the open packet, its record of packets.inf, the restart
// file held while it is open, the unpacking limits, the lock that keeps a second copy off the installation
// and the screens start-up hands to the packet menu. Session, CurrentPacketInfo and UnpackLimits reach
// their part.
#pragma once

#include "packets/inuse.h"
#include "packets/packetinfo.h"
#include "packets/session.h"
#include "packets/unpacking.h"
#include "platform/filelock.h"
#include "platform/files.h"

namespace packets {

// What is held from opening until closing: the restart file, its lock and the lock on the reply work file.
struct RestartHold {
  platform::File file;
  platform::FileLock lock;
  platform::FileLock replyWorkLock;
};

struct PacketManagerState {
  PacketSession session;
  PacketInfo packetInfo{};
  UnpackLimit unpackLimits;
  RestartHold restart;
  InstallationClaim runLock;
  void (*newMessageWriter)() = nullptr;  // the packet menu's "new message"
  void (*areaListRunner)() = nullptr;    // the packet menu's area list
  void (*outboundManager)() = nullptr;   // the packet menu's outbound mail manager
};

PacketManagerState& PacketManager();
// No session, nothing held, the limits and hooks as at start.
void ResetPacketManager();

}  // namespace packets
