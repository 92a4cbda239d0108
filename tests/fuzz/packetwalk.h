// What every packet target does with the files laid out in the work directory: open them as the packet
// manager opens a packet of the format, then read all of it the way the reader and the entry screens do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/mailpacket.h"
#include "tests/fuzz/container.h"

namespace fuzz {

// Opens the packet of the type in the work directory as the packet manager does (the format's row
// recognises the files and gives the prefix; Open, then LoadReplies) and makes it the current packet;
// null when it does not open.
model::MailPacket* OpenCurrentPacket(uint8_t typeCode, const std::string& baseName);
void CloseCurrentPacket();

// Opens the packet of the type in the work directory (the format's prefix, Open, LoadReplies and the
// offline configuration) and, when it opens, reads every area, every message header, every text line at
// two widths, the header tables, the raw text files, the bulletins and the stored replies; then stores the
// replies and closes it. False when it did not open.
bool OpenAndReadPacket(uint8_t typeCode, const std::string& baseName);

// Opens the packet of the type in the work directory as the current packet, stores two replies (one to
// area areaTag, one to a message of it) and, with configChanged set, saves the offline configuration and
// the replies, then closes it: the reply files a later opening takes in.
void MakeReplies(uint8_t typeCode, const std::string& baseName, const std::string& areaTag);

// The files a builder writes into a scratch directory, as an input of named parts.
std::string SeedOf(const std::function<void(const std::string& dir)>& write);

// An input of the files of every packet in the real packets' folder whose directory holds a file
// matching one of the extensions (".inf", "control.dat" ...), one input per such directory.
std::vector<std::string> RealPacketSeeds(const std::vector<std::string>& markerNames);

}  // namespace fuzz
