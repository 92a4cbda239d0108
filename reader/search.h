// The gathered lists of the area list and the reader: the personal-mail scan, the reply-marked list and
// the keyword search, each read by the reader as a view of its own (or, inside a view, as filtered bits).
#pragma once

#include <cstdint>
#include <string>

#include "reader/indexfile.h"

namespace reader {

// Alt-P: every message addressed to the user, in all areas; all or only the unread ones are read.
void PersonalMailScan();
// Alt-R: every message carrying the Reply mark.
void ReplyMarkedList();
// K in the area list: the keyword search over the whole packet, and reading its hits.
void SearchWholePacket();

// Creates an index file anew in the work directory as the open index file; false when it cannot be made.
bool CreateIndexFile(const char* name);
// Appends a record to the open index file; false when it could not be written whole.
bool AppendIndexRecord(const IndexRecord& record);
// Closes the open index file and deletes it.
void DropIndexFile();

}  // namespace reader
