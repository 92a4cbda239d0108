// The container format of the fuzz inputs: one input holds the several files a target lays out (see
// tests/fuzz/README.md). Text-like, so that a mutation of one file leaves the others whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct FuzzFile {
  std::string name;
  std::string bytes;
};

// Most files one input lays out; the rest are dropped, so no input costs more than that many files.
inline constexpr size_t kMostFiles = 64;

// The files of an input. A part whose marker names no plain file name takes the default name of its
// position; a part past the defaults without a name of its own is dropped.
std::vector<FuzzFile> ParseContainer(std::string_view input, std::span<const std::string> defaultNames);

// The input that holds these files (every part named).
std::string EncodeContainer(const std::vector<FuzzFile>& files);

// Writes the files into dir (ending with the separator); false when one could not be written.
bool LayOut(const std::vector<FuzzFile>& files, const std::string& dir);

}  // namespace fuzz
