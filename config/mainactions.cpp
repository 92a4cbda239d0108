#include "config/mainactions.h"

namespace config {

// The packet manager, reply building and the setup program are reached through here; until they are in
// the program, their menu entries lead back to the menu.
void OpenPacketList(const std::string&) {}
void BuildRepliesWithoutMail() {}
void RunSetupProgram() {}
void ResumeInterruptedWork() {}

}  // namespace config
