// SOUP packets: what the program knows of them while their packet class is not built yet.
#pragma once

#include "model/mailpacket.h"

namespace formats::soup {

// SOUP areas keep the letter of their message format in the last byte of the area tag (its byte 19
// holds the index letter). News batches ("u") and mailboxes ("m") start every message with a separator
// line that is not part of it: true when the current area's messages do.
bool MessagesStartWithSeparator(model::MailPacket& packet);

}  // namespace formats::soup
