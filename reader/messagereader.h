// The message reader: one message at a time under a seven-row header, every key looked up in readmsg.kbd,
// and the title scan as the way back into reading.
#pragma once

#include <cstdint>

namespace model {
class MailPacket;
}

namespace reader {

// A view is an area index (1-based, above 0) or one of the index files gathered across areas. For the
// index views the file must be open in IndexFile() (reader/indexfile.h) before the reader starts.
using ReaderView = int32_t;
inline constexpr ReaderView kPersonalView = -1;     // the personal-mail scan
inline constexpr ReaderView kReplyMarkedView = -2;  // messages carrying the Reply mark
inline constexpr ReaderView kSearchView = -3;       // keyword search over the whole packet

// Every header of the current area (count messages) in the reader's header table, so that lists and
// sorting need not read the packet; the table stays invalid when there is no memory for it.
void BuildHeaderTable(model::MailPacket& packet, uint32_t count);

// Shows the view until the user leaves it. The area list calls it for an area with messages; the
// personal scan, the reply-marked list and the search for the index views.
void ReadMessages(ReaderView view);

}  // namespace reader
