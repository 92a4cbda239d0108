// Running an archiver on a packet: the configured command with the names of this run, started in a given
// directory under a one-line banner. Names are passed as words of their own, so a blank or a wildcard in
// a file name stays part of that name; only the patterns are matched against the directory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace packets {

struct ArchiverRun {
  std::string command;                // the configured command: program and its options
  std::vector<std::string> names;     // archives, passed as names the archiver cannot take as patterns
  std::vector<std::string> files;     // after the names: files of dir, passed as they are
  std::vector<std::string> patterns;  // after the files; matched in dir ("*.*" names every file)
  std::string dir;                    // the directory to run in (with or without its trailing separator)
  int bannerText = 19;                // the language text of the banner
  std::function<bool()> keepGoing;    // asked while the archiver runs; false stops it
};

// Draws the banner (and clears the screen first when archiver output is shown), runs the command in dir
// and changes back. Returns the exit status; 127 when the command is empty or cannot be started, or when
// dir cannot be entered; kArchiverRefusedName, without running it, when an archive name would reach it
// as a pattern; platform::kProgramStopped when keepGoing stopped it.
int RunArchiver(const ArchiverRun& run);
inline constexpr int kArchiverRefusedName = 126;

// An archive's path as the program of command must be given it, so that no '*', '?' or '[' of the file's
// name is taken as a pattern (unzip, and arj when it extracts, match archive names against the directory):
// as it is when the name has none or the program takes names as they are (zip, lha, lhasa, unrar-free),
// with the characters bracketed for unzip ("A[1].ZIP" as "A[[]1].ZIP"); nothing for any other program,
// whose rules are not known.
std::optional<std::string> ArchiveNameArgument(const std::string& command, const std::string& path);
// Whether both commands of an archiver code take the packet file name (see ArchiveNameArgument).
bool ArchiverTakesName(uint8_t archiverCode, const std::string& fileName);

// The banner alone, at the row the archiver output setting gives.
void DrawArchiverBanner(int bannerText);

}  // namespace packets
