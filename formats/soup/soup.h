// SOUP packets of Internet news and mail: the packet class the packet manager creates for packet type 5.
#pragma once

#include <memory>

#include "model/mailpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateSoupPacket();

namespace soup {

// The format row's separator rule: true when the selected message of a SOUP packet starts with the
// separator line of its area's format (a news batch line, a mailbox "From " line or a line of four 0x01
// bytes), which is not part of the text. Some gateways' indexes point past it: then there is none.
bool MessagesStartWithSeparator(model::MailPacket& packet);

}  // namespace soup
}  // namespace formats
