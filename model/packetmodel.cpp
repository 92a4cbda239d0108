#include "model/packetmodel.h"

#include "platform/stateslot.h"

namespace model {
namespace {
using Slot = platform::StateSlot<PacketModelState>;
}  // namespace

PacketModelState& PacketModel() { return Slot::Get(); }

void ResetPacketModel() {
  // The packet and the area change file let go while the rest of the state is whole.
  PacketModel().packet.reset();
  PacketModel().areaChanges.Close();
  Slot::Reset();
}

OpenPacketState& PacketState() { return PacketModel().packetState; }
std::unique_ptr<MailPacket>& CurrentPacket() { return PacketModel().packet; }
MessageHeader& CurrentHeader() { return PacketModel().currentHeader; }
HeaderTableState& HeaderTable() { return PacketModel().headerTable; }
ReplyHeader& CurrentReplyHeader() { return PacketModel().replyHeader; }
TextDisplayOptions& TextOptions() { return PacketModel().textOptions; }
AreaChangeFile& AreaChanges() { return PacketModel().areaChanges; }

const PacketFormat& CurrentFormat() {
  static const PacketFormat kNoFormat{};
  const PacketFormat* format = PacketState().format;
  return format ? *format : kNoFormat;
}

}  // namespace model
