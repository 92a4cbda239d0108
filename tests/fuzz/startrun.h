// The program's start-up on the files of an installation: what the user's own files (CorDOS.CFG,
// language.dat, colors.cfg, readmsg.kbd, taglines, templates) meet first.
#pragma once

#include <string>
#include <vector>

#include "tests/fuzz/container.h"
#include "tests/fuzz/fuzztarget.h"

namespace fuzz {

// Lays the files out in home, the shipped ones where the input gives none, and runs the program from its
// start to the main menu and out again (Esc, Enter). The program and directory settings of a CorDOS.CFG
// given are those of the installation: they are the user's to choose, and would run programs and reach
// directories outside the sandbox.
void StartProgram(const Place& place, const std::vector<FuzzFile>& files);

// A shipped file of data/ as a seed of one part.
std::string ShippedSeed(const std::string& shippedName, const std::string& installedName);

}  // namespace fuzz
