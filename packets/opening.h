// Opening a packet file: the work directory is cleared, the archiver unpacks the packet into it, the
// format is recognised from the files found there and its packet object is made current. The packet
// menu then runs until the packet is closed.
#pragma once

#include <cstdint>
#include <string>

#include "model/openpacket.h"
#include "packets/session.h"

namespace packets {

// Opens packetFileName from Session().browsedDir (the packet list sets it; the current PacketInfo holds the
// packet's packets.inf record or is zeroed), runs the packet menu and closes the packet. restarting: the work
// directory still holds the packet left open by an interrupted run; nothing is cleared or unpacked.
// Otherwise nothing is cleared while another copy holds the work files or the user keeps replies that were
// never packed, and a packet that does not unpack whole is not opened. A name its archiver would take as a
// pattern is refused.
void OpenPacket(const std::string& packetFileName, bool restarting = false);

// The format of the files in the work directory (model::PacketType), 0 when none is recognised.
uint8_t DetectFormat();

// The question about a reply packet left from an earlier opening (take it in, delete it, leave it).
// closing: asked because a reply is about to be written; the "leave it" entry is not offered.
void OfferReplyPacket(const std::string& path, bool closing);

// Called before anything stores or changes a reply: asks about a reply packet left alone at opening.
// True when replies may be written.
bool EnsureRepliesLoaded();

// Shows the window that belongs to a failed Open result (1 also for an unknown format).
void ShowOpenFailure(int result);

}  // namespace packets
