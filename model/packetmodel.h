// The open packet state object of the model: the packet object and what is known of it, the headers in
// use, how texts are laid out, the area change file and the template hook. PacketState, CurrentPacket,
// CurrentHeader, HeaderTable, CurrentReplyHeader, TextOptions and AreaChanges reach their part.
#pragma once

#include <memory>

#include "model/areachanges.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/templatehook.h"
#include "model/textoptions.h"

namespace model {

struct PacketModelState {
  OpenPacketState packetState;
  MessageHeader currentHeader{};
  HeaderTableState headerTable;
  ReplyHeader replyHeader{};
  TextDisplayOptions textOptions;
  AreaChangeFile areaChanges;
  TemplateExpander templateExpander = nullptr;  // start-up installs message entry's
  std::unique_ptr<MailPacket> packet;           // last: it closes through the facts above
};

PacketModelState& PacketModel();
// No packet (an open one is closed first), no headers, the text options and hooks as at start.
void ResetPacketModel();

}  // namespace model
