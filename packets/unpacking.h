// Unpacking a packet into the work directory, and telling whether it came out whole: the archiver must end
// well, and what it unpacks must stay within a limit set by the packet's own size, watched while it runs
// (a damaged or hostile archive may expand to gigabytes).
#pragma once

#include <cstdint>
#include <string>

namespace packets {

// The limit of what a packet may unpack to: its size times factor, at least floor (small packets of
// repetitive text pack very well) and at most cap.
struct UnpackLimit {
  int64_t factor = 100;
  int64_t floor = int64_t(32) << 20;
  int64_t cap = int64_t(2) << 30;
};
// The limits in force (tests make them small).
UnpackLimit& UnpackLimits();
int64_t UnpackLimitFor(int64_t packetSize);

struct UnpackOutcome {
  enum Kind { kUnpacked, kFailed, kTooLarge };
  Kind kind = kUnpacked;
  int status = 0;     // the archiver's exit status
  int64_t limit = 0;  // kTooLarge: the limit passed
  bool Whole() const { return kind == kUnpacked; }
};

// Runs the extract command of PacketState().archiverCode in the work directory on the packet file of
// Session().browsedDir and PacketState().packetFileName. Links and other special files it unpacked are
// removed.
UnpackOutcome UnpackPacket();

// The window after an unpacking that did not come out whole: which packet, why, and that the packet file
// is left as it is. Waits for a key.
void ShowUnpackFailure(const std::string& packetFileName, const UnpackOutcome& outcome);

}  // namespace packets
