// Running an archiver on a packet: the configured command with the names of this run, started in a given
// directory under a one-line banner. Names are passed as words of their own, so a blank or a wildcard in
// a file name stays part of that name; only the patterns are matched against the directory.
#pragma once

#include <string>
#include <vector>

namespace packets {

struct ArchiverRun {
  std::string command;                // the configured command: program and its options
  std::vector<std::string> names;     // passed as they are, in this order
  std::vector<std::string> patterns;  // after the names; matched in dir ("*.*" names every file)
  std::string dir;                    // the directory to run in (with or without its trailing separator)
  int bannerText = 19;                // the language text of the banner
};

// Draws the banner (and clears the screen first when archiver output is shown), runs the command in dir
// and changes back. Returns the exit status; 127 when the command is empty or cannot be started, or when
// dir cannot be entered.
int RunArchiver(const ArchiverRun& run);

// The banner alone, at the row the archiver output setting gives.
void DrawArchiverBanner(int bannerText);

}  // namespace packets
