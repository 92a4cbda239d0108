// The two work directories: the unpacked packet and the replies being built.
#pragma once

#include <string>

namespace packets {

// Deletes every plain file of workDir (the restart file too), respectively replyWorkDir. A file that cannot
// be deleted ends the program: nothing else can be trusted to work on what is left there.
void ClearWorkDir();
void ClearReplyWorkDir();

// Makes sure both directories exist (creating missing parents) and clears them.
void PrepareWorkDirs();

}  // namespace packets
