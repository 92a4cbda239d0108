// Saving the shown message, or a stored reply, to a text file: a file name dialog with a no-header
// option, the append question, a header from savemsg.tpl or saverep.tpl and the text laid out for 79
// columns whatever the screen.
#pragma once

#include <cstdint>

namespace reader {

// reply false: saves the shown message (message and flagWord as the header toggles take them) and sets
// its Saved flag afterwards. reply true: saves the stored reply loaded in the reply header; message and
// flagWord are not used. Esc, an empty name or a file that cannot be opened end it without saving.
void SaveToFile(bool reply, uint32_t message, uint16_t& flagWord);

// The stored reply loaded in the reply header (for the outbound mail manager).
void SaveReplyToFile();

}  // namespace reader
