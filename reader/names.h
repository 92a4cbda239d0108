// How the reader shows names: QWK boards send them in capitals, and Blue Wave netmail shows where the
// sender writes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/records.h"

namespace model {
class MailPacket;
}

namespace reader {

// Capitals that do not start a word become small letters (the code page 437 capitals with umlaut and
// ring too); a word starts at the beginning and after a blank, "'", ",", "-", ".", ":", ";" or "_".
std::string QwkMixedCase(std::string_view name);

// The sender's point number for the netmail address: the packet's origin point, else the point of the
// sender's address on the INTL line, else the point in the message id.
uint32_t SenderPoint(const model::MailPacket& packet);

// ", zone:net/node.point" after the sender of the message with header h when area (1-based area index) is
// a Blue Wave netmail area, else empty.
std::string SenderAddressSuffix(model::MailPacket& packet, uint32_t area, const model::MessageHeader& h);

// A sender or addressee as the reader shows it: through the inbound table, and in mixed case for QWK.
std::string ShownName(std::string_view name);

}  // namespace reader
