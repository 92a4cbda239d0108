// The second way of choosing a packet: the boards whose host information lies in the data directory
// (reply building without the mail, per-packet settings), and the window that deletes their files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace packets {

struct HostInfoEntry {
  bool mark = false;        // shown as "*": its reply packet, or its settings file, exists
  uint8_t hostType = 0;     // byte 0 of the host information: 0 QWK, 252 SOUP, 253 OMEN, 254 Hippo, else Blue Wave
  std::string baseName;     // the file name without extension, in upper case
  std::string hostDescription;  // the start of the board's name, at most 30 characters
};

inline constexpr size_t kMaxHostEntries = 256;

// The host information files dataDir + base + ".inf" (not packets.inf) that hold a whole information
// block, at most kMaxHostEntries of them, sorted by base name. markIniFiles: marked when dataDir + base +
// ".ini" exists; otherwise when the board's reply packet lies in replyPacketDir.
std::vector<HostInfoEntry> CollectHostPackets(bool markIniFiles);

// The file name of the board's reply packet in replyPacketDir: base + ".rep", ".new" or ".hra" by host
// type; for OMEN the first file matching "return" + base + ".*", empty when there is none.
std::string HostReplyPacketName(const HostInfoEntry& entry);

// The list of boards with host information; the base name chosen with Enter, nothing after Esc or when
// there is no board.
std::optional<std::string> ChooseHostPacket(bool markIniFiles);

// The "Delete what?" window for a board: its host information, its settings file and its reply packet.
// True when anything was deleted.
bool DeleteHostFiles(const HostInfoEntry& entry);

}  // namespace packets
