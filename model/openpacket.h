// What is known of the packet that is open (or of the board whose replies are being built).
#pragma once

#include <cstdint>
#include <string>

namespace model {

enum PacketType : uint8_t {
  kNoPacket = 0,
  kBlueWave = 1,
  kHippo = 2,
  kOmen = 3,
  kQwk = 4,
  kSoup = 5,
  kJam = 6,
};

struct OpenPacketState {
  std::string packetFileName;  // the packet's file name in the packet directory
  std::string packetBaseName;  // the board's base name (the reply packet and host files are named after it)
  uint8_t archiverCode = 0;
  uint8_t packetTypeCode = kNoPacket;
  std::string replyExtension;
  std::string omenId;  // OMEN: the board's identification characters
  bool replyBuildMode = false;
  bool repliesLoaded = false;
};
OpenPacketState& PacketState();

}  // namespace model
