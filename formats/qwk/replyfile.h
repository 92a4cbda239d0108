// The QWK reply file: "<board id>.MSG" in the reply work directory, 128-byte blocks like MESSAGES.DAT.
// Block 1 holds the board id, blank-padded (doors check it); then every reply is a header block, whose
// message-number field holds the conference number, followed by its text blocks with 0xE3 line ends.
// SaveReplies writes it from the reply store; LoadReplies takes one left from an earlier opening back
// into a new store.
#pragma once

#include <string>
#include <string_view>

#include "model/mailpacket.h"

namespace formats::qwk {

// The reply texts of area changes, shared by every "ADD" and every "DROP" message.
inline constexpr const char* kAddFileName = "ADD.MSG";
inline constexpr const char* kDropFileName = "DROP.MSG";

// The reply file of the open packet, as it is created.
std::string ReplyFilePath();

// A name for boards that take upper case only: the letters of code page 437 upper-cased.
std::string QwkUpperCase(std::string_view text);

// Takes every reply of the reply file at path into the packet's reply store (which must be new and
// empty), each with a reply text file of its own, dated as the header says. A damaged file gives what
// can be read of it: a block count past the end takes the rest of the file, blocks that are no header
// where one was expected stay with the reply before them. False when a text file or record could not be
// written, so that the reply file must be kept.
bool ImportReplyFile(model::MailPacket& packet, const std::string& path);

// Moves a reply file that could not be taken in completely into the data directory, where neither the
// reply packet nor the clearing of the work directories reaches it.
void KeepReplyFileAside(const std::string& path);

}  // namespace formats::qwk
