// The OMEN part of the demo installation: an OMEN packet with several boards, personal mail, an ANSI
// bulletin and a new-files list, and a new-files list for the Blue Wave demo packet.
#pragma once

#include <string>

#include "tools/builders/omen_builder.h"

namespace builders {

OmenPacket DemoOmenPacket();
// The ANSI new-files list the demo packets carry.
std::string DemoNewFilesList();

// Writes OMENAB.ZIP into the download directory and adds the new-files list to the Blue Wave packet
// MYBBS.SU1 there; false (with a message) when something could not be written.
bool MakeOmenDemo(const std::string& downloadDir);

}  // namespace builders
