// Which copy of the program works on the work directories. One copy holds the work directory for its
// whole run, and an open packet holds the restart file and the reply work file; a copy that finds them
// held leaves them alone.
#pragma once

#include <string>

#include "platform/filelock.h"

namespace packets {

// The work directory held for one run of the program.
class InstallationClaim {
 public:
  // False when another copy holds the configured work directory. A work directory that does not exist
  // (yet) is nobody's: true without a hold.
  bool Claim();
  void Release() { lock_.Release(); }

 private:
  platform::FileLock lock_;
};

// The window of a copy that finds the work directory held: it waits for a key.
void ShowAlreadyRunning();

// The two in-use tests before a packet is taken up or opened: the restart file and the first reply work
// file ("*.UPL") of the reply work directory, when another opening holds a lock on them, get their message
// window (language text 33, respectively 34); true then.
bool WorkFilesInUse();

}  // namespace packets
