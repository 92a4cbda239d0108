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

}  // namespace formats
