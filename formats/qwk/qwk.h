// QWK mail packets: the packet class the packet manager creates for packet type 4.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/mailpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateQwkPacket();

// A sender or addressee of a QWK header as the reader shows it. Boards of the old kind write names in
// upper case; such a name gets lower case for every letter that does not start a word (a word starts at
// the beginning and after a blank, "'", ",", "-", ".", ":", ";" or "_"; the code page 437 capitals
// Ä, Ö and Å become ä, ö and å). A name that already holds a lower-case letter is shown as it stands, so
// "McDonald" keeps its capital D.
std::string QwkDisplayName(std::string_view name);

}  // namespace formats
