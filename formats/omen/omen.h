// OMEN mail packets: the packet class the packet manager creates for packet type 3.
#pragma once

#include <memory>
#include <string>

#include "model/mailpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateOmenPacket();

namespace omen {

// The names of the board's files, with its identification characters ("ab"): the packet's own files as
// boards write them, the reply files in upper case as the board looks for them.
std::string BoardFileName(const char* stem, const char* extension);  // "HEADER", ".BBS" -> "HEADERAB.BBS"
std::string ReplyTextName(uint32_t nn);                              // "MSGAB07.TXT"

}  // namespace omen
}  // namespace formats
