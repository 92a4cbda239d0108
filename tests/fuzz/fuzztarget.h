// Fuzz targets: one file per input family in tests/fuzz/targets/, each registering itself with
// COR_FUZZ_TARGET. The libFuzzer programs fuzz_<family> (build option COR_FUZZ) and the corpus test of
// the normal suite both run a target's entry function, on inputs in the container format (README.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/container.h"

namespace fuzz {

// The installation an input runs in, made afresh for every input: the program state reset, a headless
// 80 x 25 console, the shipped language and colour files, default settings whose directories all lie
// under home (the working directory meanwhile), and the fake clock.
struct Place {
  std::string home;       // ends with the separator, like every directory here
  std::string work;       // the packet work directory
  std::string replyWork;  // the reply work directory
  std::string data;       // the data directory
  std::string packets;    // the download directory, where the packet list looks
};

struct Target {
  const char* family;
  // The default names of an input's parts, in order (container.h).
  std::vector<std::string> names;
  // Runs the program's reading of the files (the target lays them out where they belong).
  void (*run)(const Place& place, const std::vector<FuzzFile>& files);
  // Inputs to start from: packets of the builders, shipped files, real packets.
  std::vector<std::string> (*seeds)();
};

// Every registered target, in no particular order.
std::vector<const Target*>& Targets();
const Target* FindTarget(std::string_view family);

struct Registrar {
  explicit Registrar(const Target& target);
};

// Runs in a fresh installation, then clears it. A screen that waits for a key the input did not give ends
// the run.
void WithInstallation(const std::function<void(const Place& place)>& run);
// Runs the target on one input in a fresh installation.
void RunInput(const Target& target, std::string_view input);
// The files that make leaves in a directory of a fresh installation (relative to home: "work/" ...).
std::vector<FuzzFile> FilesMadeBy(const std::function<void(const Place& place)>& make, const std::string& subdir);
// Keys for the headless console, which the screens read in turn.
void Press(std::string_view keys);
void PressExtended(uint8_t scan);

// The directory of the shipped files and the real packets (COR_REALDATA, else ../shared/realdata).
std::string SourcePath(const std::string& relative);
std::string RealDataPath();
// The bytes of a file, empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Every file of a directory tree (of at most maxBytes each) as named parts, names relative to dir with
// their separators turned into '_' (a packet is flat).
std::vector<FuzzFile> FilesOfDirectory(const std::string& dir, size_t maxBytes = 1 << 20);

}  // namespace fuzz

// Defines and registers the target of a family: its default names, and a body run with `place` and
// `files`. A function `std::vector<std::string> Seeds()` must be declared before it in the same file.
#define COR_FUZZ_TARGET(family, ...)                                                                       \
  static void Run_##family(const fuzz::Place& place, const std::vector<fuzz::FuzzFile>& files);           \
  static const fuzz::Registrar registrar_##family(fuzz::Target{#family, {__VA_ARGS__}, &Run_##family, &Seeds}); \
  static void Run_##family([[maybe_unused]] const fuzz::Place& place,                                      \
                           [[maybe_unused]] const std::vector<fuzz::FuzzFile>& files)
