// The model's global state: one of each for the run.
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/textoptions.h"

namespace model {

MessageHeader& CurrentHeader() {
  static MessageHeader header{};
  return header;
}

HeaderTableState& HeaderTable() {
  static HeaderTableState table;
  return table;
}

OpenPacketState& PacketState() {
  static OpenPacketState state;
  return state;
}

const PacketFormat& CurrentFormat() {
  static const PacketFormat kNoFormat{};
  const PacketFormat* format = PacketState().format;
  return format ? *format : kNoFormat;
}

std::unique_ptr<MailPacket>& CurrentPacket() {
  static std::unique_ptr<MailPacket> packet;
  return packet;
}

TextDisplayOptions& TextOptions() {
  static TextDisplayOptions options;
  return options;
}

}  // namespace model
