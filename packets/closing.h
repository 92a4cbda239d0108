// Closing the open packet: the close window's choices, the flags file stored back into the packet file,
// the reply packet packed, the work directories cleared and the packet's packets.inf record written.
#pragma once

#include <cstdint>
#include <string>

#include "packets/session.h"
#include "packets/workdirs.h"

namespace packets {

// The next numbered name of the packet in its directory: the base name (OMEN "omen" + its id) and one
// more than the largest number found after the first '.' of that name's files, as "%03i".
std::string NextFreeName();

// Sets the close window's first choices from the settings (the description was taken at opening).
void InitCloseOptions();

// The close window; true when the user chose to close (Enter), false to go back to the packet menu.
bool AskCloseOptions();

// The closing sequence for the current packet. Afterwards there is no current packet.
void ClosePacket();

// Closing a local JAM base: nothing is packed or recorded.
void CloseJamBase();

// Stores the flags file back into the packet file when the read marks are to be saved; the packet file
// keeps its modification time.
void StoreReadMarks();

// Packs the reply work directory into the reply packet (an older one is kept as ".bak" until the new one
// is there). False when the archiver left no reply packet; the user has been told.
bool PackReplies(bool configChanged, uint32_t replyCount);

}  // namespace packets
