// What the main menu and the command line lead to. They live in the subsystems above start-up.
#pragma once

#include <string>

namespace config {

// The packet list; with a name, that packet is opened at once.
void OpenPacketList(const std::string& packetName);
// Building a reply packet for a board chosen by its host information.
void BuildRepliesWithoutMail();
// The setup program.
void RunSetupProgram();
// Resumes a reply build left unfinished by an interrupted run (restart file).
void ResumeInterruptedWork();

// Holds the work directory for this run of the program; released when it goes out of scope. False (after
// the window that says so) when another copy holds it.
class InstallationHold {
 public:
  InstallationHold();
  ~InstallationHold();
  InstallationHold(const InstallationHold&) = delete;
  InstallationHold& operator=(const InstallationHold&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace config
