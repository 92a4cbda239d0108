// The format table: one row per packet format, with everything the rest of the program asks about a
// format (names, reply extension, how it is recognised and created, its work files, its offline
// configuration, its text rules and traits). Adding a format is a folder under formats/ and one row here.
#pragma once

#include <cstdint>
#include <span>

#include "model/packetformat.h"

namespace formats {

// The type codes, as packets.inf and the restart file keep them.
enum PacketType : uint8_t {
  kNoPacket = 0,
  kBlueWave = 1,
  kHippo = 2,
  kOmen = 3,
  kQwk = 4,
  kSoup = 5,
  kJam = 6,
};

// Every row, in the order in which an unpacked packet's format is recognised.
std::span<const model::PacketFormat> FormatTable();

// The row of a type code; null for a code no format has.
const model::PacketFormat* FindFormat(uint8_t typeCode);

// The format whose host information file starts with this byte.
const model::PacketFormat& FormatOfHostInfo(uint8_t version);

// The format of the unpacked packet: the first row whose test finds its files; null when none does.
const model::PacketFormat* RecogniseFormat(const model::PacketPlace& place);

// Makes the row of the type code the open packet's (no row for a code no format has).
void UsePacketFormat(uint8_t typeCode);

}  // namespace formats
