// Before the packet list: a packet left open by a run that stopped (a crash, a kill, a packing that failed)
// is offered again and taken up from the work directory, without unpacking; and replies that were never
// packed are not deleted by opening another packet without the user's yes.
#pragma once

namespace packets {

// The in-use tests, then the reopen question (language texts 35 and 36, the answer letters of text 37,
// Enter for yes) when the restart file names a packet. Yes opens that packet from the work directory and
// returns false when it is closed again; false too when a file is in use. A file of reply building asks
// whether to go on building that board's replies; yes does so and returns false. Otherwise (no restart
// file, or no) the browsed directory is packetDir, replies are not loaded, and true lets the list go on.
bool CheckRestart();

// Asked before opening a packet empties the reply work directory: true when it holds nothing but reply
// work files without a reply, or when the user says yes to deleting what it holds.
bool MayClearReplyWork();

// Whether the reply work directory holds something of the user's: any file but a reply work file that
// holds no reply (opening makes one in every packet).
bool ReplyWorkHoldsReplies();

}  // namespace packets
