// The list of mail packets in the download directory: the screen that opens, deletes and browses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packets/packetentry.h"

namespace packets {

// First the restart check (a packet left open is offered again; files in use send the user back). Then,
// without a name: the packet list of packetDir; Enter opens the chosen packet. With a name: that packet
// of packetDir is opened at once, with a zeroed PacketInfo.
void ShowPacketList(const std::string& openAtOnce);

enum PacketSortKey : uint8_t { kSortByDate = 1, kSortByName = 2, kSortByExtension = 3 };

// Puts a new entry into the list (kept in display order) where the sort key wants it: directly after the
// first entry that accepts it, or at the head. Any key but name and extension sorts by date.
void InsertPacketListEntry(std::vector<PacketListEntry>& list, PacketListEntry entry, uint8_t sortKey);

// The entries of dir as the list shows them: files matching packetFilePatterns or numbered as an earlier
// close numbers them (three digits after the last '.'), and, when the settings ask for it, the
// subdirectories with "..", in the order of packetSortKey. Nothing is linked to packets.inf yet.
std::vector<PacketListEntry> CollectPacketListEntries(const std::string& dir);

// A name split at its last '.' ("..": all base name).
PacketListEntry SplitPacketFileName(const std::string& name);

// The browsed directory after Enter on a directory entry: ".." drops the last directory (a path with no
// earlier separator stays), any other name goes one level down. Paths keep their trailing separator.
std::string EnterDirectory(const std::string& dir, const std::string& name);

}  // namespace packets
