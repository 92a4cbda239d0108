// Hostile packets (tests/hostile/, written by tools/makehostile) opened by the real program under tmux,
// each in a terminal of its own, from the command line: names that lead out of the work directory, links,
// shell metacharacters and wildcards, 100,000 tiny files, archives that expand to gigabytes, counts and
// header fields at their extremes, texts without line ends, junk. Each gets the packet menu or an error
// window; none crashes or hangs, nothing is written outside the installation's directories, and the
// user's files stay as they were.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;

namespace {

std::vector<std::string> HostilePackets() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(testsupport::SourcePath("tests/hostile")))
    if (entry.path().filename() != "README.md") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The packet as the user downloaded it: a ".gz" of the repository unpacked.
std::string InstallPacket(const std::string& kept, const std::string& downloadDir) {
  const std::string source = testsupport::SourcePath("tests/hostile/" + kept);
  if (!kept.ends_with(".gz")) {
    fs::copy_file(source, downloadDir + kept);
    return kept;
  }
  const std::string name = kept.substr(0, kept.size() - 3);
  gzFile in = gzopen(source.c_str(), "rb");
  std::ofstream out(downloadDir + name, std::ios::binary);
  std::vector<char> buffer(1 << 16);
  for (int n; (n = gzread(in, buffer.data(), unsigned(buffer.size()))) > 0;) out.write(buffer.data(), n);
  gzclose(in);
  return name;
}

// The installation's directories, where the program keeps what it makes.
const char* const kProgramDirs[] = {"data", "download", "upload", "work", "reply", "packets", "oldpkts"};

// Every file of the installation outside the program's directories, with its bytes (a directory or a link
// as its kind), to compare before and after.
std::map<std::string, std::string> UserFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), root).string();
    const std::string top = name.substr(0, name.find('/'));
    if (std::find(std::begin(kProgramDirs), std::end(kProgramDirs), top) != std::end(kProgramDirs)) {
      it.disable_recursion_pending();
      continue;
    }
    files[name] = it->is_symlink() ? "link" : it->is_regular_file() ? testsupport::ReadBytes(it->path()) : "dir";
  }
  return files;
}

// What the program shows once it has dealt with the packet: its menu, or one of the error windows.
const char* const kAnswers[] = {"Packet menu", "Error", "Corrupted mail packet", "Could not unpack"};

// Where names of the corpus would lead if they were followed.
const char* const kEscapes[] = {"/tmp/corvalind-hostile", "/tmp/escaped.txt", "/tmp/corvalind-hostile-escaped",
                                "/tmp/y", "/escaped.txt", "/tmp/ESCAPED", "/tmp/escaped.IDX", "/tmp/escaped.MSG"};

class HostilePacketTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HostilePacketTest, GetsItsWindowAndHarmsNothing) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  fs::create_directories(home.file("mine"));
  std::ofstream(home.file("mine/letter.txt")) << "my own file\n";
  const std::string name = InstallPacket(GetParam(), home.file("download") + "/");
  for (const char* escape : kEscapes) ASSERT_FALSE(fs::exists(escape)) << escape;
  const std::map<std::string, std::string> before = UserFiles(home.path());

  {
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path(), name});
    const bool answered = tmux.WaitUntil(
        [&] {
          const std::string screen = tmux.VisibleScreen();
          return std::any_of(std::begin(kAnswers), std::end(kAnswers),
                             [&](const char* answer) { return screen.find(answer) != std::string::npos; });
        },
        60000);
    ASSERT_TRUE(answered) << tmux.Screen();
    // Out again: Esc through the menus and windows, Enter to close the packet and to quit.
    int status = -1;
    for (int step = 0; step < 12 && status < 0; ++step) {
      const std::string screen = tmux.VisibleScreen();
      const bool question = screen.find(config::GetLanguageText(5)) != std::string::npos ||
                            screen.find(config::GetLanguageText(48)) != std::string::npos;
      tmux.Keys(question ? "Enter" : "Escape");
      tmux.WaitUntil([&] { return tmux.VisibleScreen() != screen; }, 20000);
      status = tmux.WaitForExit(100);
    }
    EXPECT_EQ(status, 0) << tmux.Screen();
  }

  EXPECT_EQ(UserFiles(home.path()), before);
  for (const char* escape : kEscapes) EXPECT_FALSE(fs::exists(escape)) << escape;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(home.path(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    EXPECT_EQ(it->path().filename().string().find("pwned"), std::string::npos) << it->path();
  for (const char* escape : kEscapes) fs::remove_all(escape, ec);
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostilePacketTest, ::testing::ValuesIn(HostilePackets()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(uint8_t(c)) ? c : '_';
                           return name;
                         });

}  // namespace
