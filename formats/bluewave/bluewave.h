// Blue Wave mail packets: the packet class the packet manager creates for packet type 1.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/mailpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateBlueWavePacket();

// The path prefix of the Blue Wave packet unpacked in dir (ending with the separator): dir followed by the
// name of the first file matching "*.INF" without its last three characters ("MYBBS.INF" gives
// dir + "MYBBS."); a name that could not be the packet's base name is passed over. Nothing when dir holds
// no such file.
std::optional<std::string> FindBlueWavePrefix(const std::string& dir);

// Takes every message carrying the Del mark out of the open Blue Wave packet for good: its text leaves
// the .dat, its record the .fti, its flag word the flags file, and the area index (.mix) follows, with a
// progress window meanwhile. True when anything was removed (false for a packet of another class).
bool PurgeDeletedMessages(model::MailPacket& packet);

}  // namespace formats
