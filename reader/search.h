// The gathered lists of the area list and the reader: the personal-mail scan, the reply-marked list and
// the keyword search, each read by the reader as a view of its own (or, inside a view, as filtered bits).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reader/indexfile.h"
#include "reader/searchtext.h"

namespace model {
class MailPacket;
}

namespace reader {

// Alt-P: every message addressed to the user, in all areas; all or only the unread ones are read.
void PersonalMailScan();
// Alt-R: every message carrying the Reply mark.
void ReplyMarkedList();
// K in the area list: the keyword search over the whole packet, and reading its hits.
void SearchWholePacket();

// Tries every message of every area from message start on; onHit gets each match (area index, message
// number, the message selected) and says whether to go on.
void SearchAllAreas(model::MailPacket& packet, uint32_t start, const std::vector<SearchPattern>& patterns,
                    const std::function<bool(uint32_t area, uint32_t message)>& onHit);

// Creates an index file anew in the work directory as the open index file; false when it cannot be made.
bool CreateIndexFile(const char* name);
// Appends a record to the open index file; false when it could not be written whole.
bool AppendIndexRecord(const IndexRecord& record);
// Closes the open index file and deletes it.
void DropIndexFile();

}  // namespace reader
