// The fuzz targets in the normal suite: the container format, every target over its seeds, and every
// target over its regression corpus tests/corpus/<family>/ (inputs that once crashed or hung it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/fuzz/fuzztarget.h"
#include "tests/support/fixture.h"

namespace {
namespace fs = std::filesystem;
using fuzz::FuzzFile;

TEST(FuzzContainer, PartsTakeTheirOwnPlainNamesOrTheDefaultsOfTheirPlaces) {
  const std::vector<std::string> defaults = {"A.INF", "A.DAT"};
  struct Case {
    const char* input;
    std::vector<std::pair<std::string, std::string>> want;
  } cases[] = {
      {"raw bytes", {{"A.INF", "raw bytes"}}},
      {"", {{"A.INF", ""}}},
      {"first\n@@\nsecond\n@@\nthird", {{"A.INF", "first"}, {"A.DAT", "second"}}},
      {"@@X.TXT\nx\n@@\ny", {{"X.TXT", "x"}, {"A.DAT", "y"}}},
      {"@@../evil\nx\n@@/etc/passwd\ny\n@@a/b\nz", {{"A.INF", "x"}, {"A.DAT", "y"}}},
      {"@@E\n\n@@F\nf\n", {{"E", ""}, {"F", "f\n"}}},
      {"@@N", {{"N", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::pair<std::string, std::string>> got;
    for (const FuzzFile& f : fuzz::ParseContainer(c.input, defaults)) got.emplace_back(f.name, f.bytes);
    EXPECT_EQ(got, c.want);
  }
  std::string many;
  for (int i = 0; i < 100; ++i) many += "@@F" + std::to_string(i) + "\n\n";
  EXPECT_EQ(fuzz::ParseContainer(many, defaults).size(), fuzz::kMostFiles);
}

TEST(FuzzContainer, EncodingGivesTheFilesBack) {
  const std::vector<FuzzFile> files = {{"ONE", "1\n@2\n"}, {"EMPTY", ""}, {"BIN", std::string("\0\n\r\x1a", 4)}};
  const std::vector<FuzzFile> back = fuzz::ParseContainer(fuzz::EncodeContainer(files), {});
  ASSERT_EQ(back.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].name, files[i].name);
    EXPECT_EQ(back[i].bytes, files[i].bytes);
  }
}

// Every target file is registered under its name and has its program in the fuzz build.
TEST(FuzzTargets, EveryTargetFileIsRegisteredAndBuilt) {
  const std::string cmake = fuzz::ReadFileBytes(testsupport::SourcePath("CMakeLists.txt"));
  int count = 0;
  for (const auto& entry : fs::directory_iterator(testsupport::SourcePath("tests/fuzz/targets"))) {
    const std::string family = entry.path().stem().string();
    SCOPED_TRACE(family);
    EXPECT_NE(fuzz::FindTarget(family), nullptr);
    EXPECT_NE(cmake.find("cor_fuzz_target(" + family + ")"), std::string::npos);
    ++count;
  }
  EXPECT_EQ(size_t(count), fuzz::Targets().size());
}

TEST(FuzzTargets, SeedsRun) {
  for (const fuzz::Target* target : fuzz::Targets()) {
    SCOPED_TRACE(target->family);
    const std::vector<std::string> seeds = target->seeds();
    EXPECT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) fuzz::RunInput(*target, seed);
  }
}

TEST(FuzzTargets, RegressionCorpusRuns) {
  const fs::path corpus = testsupport::SourcePath("tests/corpus");
  for (const fuzz::Target* target : fuzz::Targets()) {
    const fs::path dir = corpus / target->family;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      SCOPED_TRACE(input.string());
      fuzz::RunInput(*target, fuzz::ReadFileBytes(input.string()));
    }
  }
}

}  // namespace
