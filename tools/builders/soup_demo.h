// The demo installation's SOUP packet: a news batch with a thread, binary news and a mailbox of personal
// mail, as a gateway would send them in USENET.SOU.
#pragma once

#include <string>

#include "tools/builders/soup_builder.h"

namespace builders {

SoupPacket SoupDemoPacket();

// Writes USENET.SOU into downloadDir (ending with the separator); false, with a message, when it cannot.
bool MakeSoupDemo(const std::string& downloadDir);

}  // namespace builders
