// Taking the messages marked for deletion out of a Blue Wave packet for good.
#pragma once

namespace reader {

// Removes every message of the open Blue Wave packet that carries the Del mark: its text leaves the .dat,
// its record the .fti, its flag word the flags file, and the area index (.mix) follows, so the packet
// reads as if the board had never sent those messages. True when anything was removed; every list or
// header table made from the packet before is then out of date. Other packet types get an error window
// and are left alone.
bool PurgeDeleted();

}  // namespace reader
