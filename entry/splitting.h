// Long messages go to the board in parts: a text of more lines than the split setting becomes several
// stored replies, each marked as continued and numbered in its subject ("Subject [02/03]").
#pragma once

#include <cstdint>

#include "model/mailpacket.h"

namespace entry {

inline constexpr const char* kContinuedFrom = " >>> Continued from previous message";
inline constexpr const char* kContinuedIn = " >>> Continued in next message";

// The number of parts a text of n lines is split into at splitLines lines a part.
uint32_t SplitPartCount(uint32_t lines, uint32_t splitLines);

// Stores the reply header's text file (a name in the reply work directory) with AddReply: whole when
// splitLines is below 10 or the text has at most splitLines lines; otherwise the first splitLines - 1 lines
// stay in the file and the rest goes to further "%05u.MSG" files, each a part of its own. The first part is
// added last. Marks end with LF when lfOnly, else CR LF. The reply header's subject and file name are as
// before afterwards.
struct SplitResult {
  uint32_t added = 0;   // stored replies added
  bool stored = false;  // the file itself got its record (when not, the user was told)
};
SplitResult AddReplyWithSplitting(model::MailPacket& packet, uint32_t splitLines, bool lfOnly);

}  // namespace entry
