// For the reader when the current directory is no installation: a packaged or prefix-installed reader
// uses ~/corvaln, or offers to set it up there from the shared data files.
#pragma once

#include <string>

#include "install/installer.h"

namespace install {

// Goes to ~/corvaln when it is an installation, or offers to set it up. True when the reader is to go on
// (in the current directory or the new one), false when setting up failed after the user asked.
bool EnterHomeInstallation();
// The shared data files the home installation is made from: share/cor386 beside the program's bin/.
std::string SharedDataDirectory();
// Copies every file of shared (but the distribution archive) into dir and renames the chosen language
// file; the text of what failed, or empty.
std::string SetUpInstallation(const std::string& shared, const std::string& dir, Language language);

}  // namespace install
