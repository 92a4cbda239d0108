// makebenchpackets <download-dir>: packs the packets the start-up timing opens, as a board sends them:
// QWKNDX.QWK (100,000 messages with the board's .NDX files), QWKBARE.QWK (the same without them),
// BWAVE.SU1 (100,000 Blue Wave messages) and QWK10K.QWK (10,000 messages with .NDX files).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/builders/archive.h"
#include "tools/builders/bench_packets.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesOf(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().string());
  return files;
}

bool Pack(const fs::path& scratch, const std::string& archive) {
  std::error_code ignored;
  fs::remove(archive, ignored);
  return builders::ZipFiles(archive, FilesOf(scratch));
}

fs::path FreshDir(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makebenchpackets <download-dir>\n");
    return 2;
  }
  const std::string download = fs::absolute(argv[1]).string() + "/";
  const fs::path scratch = fs::temp_directory_path() / ("makebenchpackets-" + std::to_string(::getpid()));
  bool ok = true;
  for (const auto& [name, messages, ndx] : {std::tuple{"QWKNDX.QWK", 100000, true},
                                            std::tuple{"QWKBARE.QWK", 100000, false},
                                            std::tuple{"QWK10K.QWK", 10000, true}}) {
    const std::string dir = FreshDir(scratch).string() + "/";
    builders::QwkBlocks blocks;
    ok = ok && builders::WriteBenchQwk(dir, messages, blocks) && (!ndx || builders::WriteBenchQwkNdx(dir, blocks)) &&
         Pack(scratch, download + name);
  }
  const std::string dir = FreshDir(scratch).string() + "/";
  ok = ok && !builders::WriteBenchBlueWave(dir).empty() && Pack(scratch, download + "BWAVE.SU1");
  fs::remove_all(scratch);
  if (!ok) std::fprintf(stderr, "makebenchpackets: could not write the packets\n");
  return ok ? 0 : 1;
}
