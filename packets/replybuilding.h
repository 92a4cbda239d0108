// Building replies without the mail: the board is chosen by the host information its last packet left in
// the data directory, its format opens that instead of a packet, and the reply-building menu leads to the
// outbound mail manager, new messages, the offline configuration and the file requests; finishing packs
// the reply packet as closing a packet does. The restart file names the board while it runs, so that a
// run that stops goes on with the same board at the next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/packetformat.h"

namespace packets {

// Main menu entry 2 (resume false: the board is chosen from the list) and the start-up resume (resume
// true: the board is PacketState().packetBaseName, the flags those of the restart file).
void BuildReplies(bool resume);

// What reply building makes of a host information file's first byte: the format, its type code and the
// reply packet's extension (for a board named by its id, the archiver's own).
struct HostFormat {
  const model::PacketFormat* format = nullptr;
  std::string replyExtension;
};
HostFormat HostFormatOf(uint8_t hostType, uint8_t archiverCode);

}  // namespace packets
