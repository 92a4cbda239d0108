#include "packets/session.h"

namespace packets {

PacketSession& Session() {
  static PacketSession session;
  return session;
}

}  // namespace packets
