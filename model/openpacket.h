// What is known of the packet that is open (or of the board whose replies are being built).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/packetformat.h"
#include "platform/files.h"
#include "platform/textutil.h"

namespace model {

struct OpenPacketState {
  std::string packetFileName;  // the packet's file name in the packet directory
  std::string packetBaseName;  // the board's base name (the reply packet and host files are named after it)
  uint8_t archiverCode = 0;
  const PacketFormat* format = nullptr;  // the packet's row of the format table, null before one is known
  std::string replyExtension;
  std::string omenId;  // OMEN: the board's identification characters
  bool replyBuildMode = false;
  bool repliesLoaded = false;
  bool personalScanDone = false;  // the personal-mail scan ran for this packet (by hand or by itself)

  // The format's type code, 0 before one is known.
  uint8_t TypeCode() const { return format ? format->typeCode : 0; }
};
OpenPacketState& PacketState();

// The name the packet's own files carry (its flags file, the reply work file, its numbered names): the
// base name, or for a board named by its identification characters "omen" and those.
inline std::string PacketFileStem(const OpenPacketState& state) {
  return state.format && state.format->namedByBoardId ? "omen" + state.omenId : state.packetBaseName;
}

// The data directory keeps the board's files under its base name (base + ".inf", base + ".ini"); a board
// calling itself "packets" or "default" would overwrite the packet list's packets.inf or the user's
// default.ini, so such a name is never taken as a base name.
inline bool IsReservedBaseName(std::string_view name) {
  return platform::SameIgnoringCase(name, "packets") || platform::SameIgnoringCase(name, "default");
}

// The packet's base name also names the reply packet, and unzip takes '*', '?' and '[' in an archive's
// name as a pattern: with them it would unpack other boards' reply packets as well.
inline bool IsPlainBaseName(std::string_view name) {
  return platform::IsPlainLiteralFileName(name) && name.find('[') == std::string_view::npos &&
         !IsReservedBaseName(name);
}

}  // namespace model
