// The program's own unpacking of ZIP packets leaves the files "unzip -o -j" leaves: the same names without
// folders (the later of two same names), bytes, permissions and times, for archives made on Unix (with
// and without extended timestamps), made on DOS (read-only attribute too), stored and deflated, and the
// boards' own; what only unzip knows (encryption, links, damage) is left to it. Compared with the real
// unzip.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "packets/archivers.h"
#include "packets/zipunpack.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of a file as their count and an FNV-1a digest.
std::string Digest(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return std::to_string(bytes.size()) + ":" + std::to_string(h);
}

// Every file of a directory: name, bytes, permissions, modification and access times.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> rows;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    char facts[96];
    std::snprintf(facts, sizeof facts, " mode %o mtime %lld atime %lld", unsigned(st.st_mode),
                  static_cast<long long>(st.st_mtime), static_cast<long long>(st.st_atime));
    rows.push_back(entry.path().filename().string() + " " + Digest(ReadAll(entry.path())) + facts);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool Runs(const std::vector<std::string>& argv) { return platform::RunArgv(argv, true) == 0; }

// The archive's central directory entries made to look as if written on DOS, with these attributes.
void MakeDosMade(const std::string& archive, uint8_t attributes) {
  std::string bytes = ReadAll(archive);
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    bytes[at + 5] = 0;  // made by DOS
    for (int i = 0; i < 4; ++i) bytes[at + 38 + size_t(i)] = char(i == 0 ? attributes : 0);
  }
  WriteAll(archive, bytes);
}

class ZipUnpackTest : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path source = tmp.path() / "source", ours = tmp.path() / "ours", theirs = tmp.path() / "theirs";

  void SetUp() override {
    for (const fs::path& dir : {source, ours, theirs}) fs::create_directories(dir);
    fs::create_directories(source / "sub");
    WriteAll(source / "CONTROL.DAT", "Board\r\nTown\r\n");
    std::string big;
    for (int i = 0; i < 40000; ++i) big += "Line " + std::to_string(i) + " of a text long enough to fill pieces\n";
    WriteAll(source / "MESSAGES.DAT", big);
    WriteAll(source / "EMPTY.TXT", "");
    WriteAll(source / "READONLY.TXT", "keep\n");
    fs::permissions(source / "READONLY.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WriteAll(source / "sub" / "CONTROL.DAT", "the later one of the same name\r\n");
    WriteAll(source / "sub" / "OLD.TXT", "from long ago\n");
    platform::SetUnpackedFileFacts((source / "sub" / "OLD.TXT").string(), 0640, 700000000, 600000000);
  }

  // Zips the source directory's files (with their folders) in the order given, with extra options.
  std::string Zip(const std::string& name, const std::vector<std::string>& options) {
    const std::string archive = (tmp.path() / name).string();
    testsupport::ScopedCwd cwd(source);
    std::vector<std::string> argv = {"zip", "-q"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(archive);
    for (const char* file : {"CONTROL.DAT", "MESSAGES.DAT", "EMPTY.TXT", "READONLY.TXT", "sub/", "sub/CONTROL.DAT",
                             "sub/OLD.TXT"})
      argv.push_back(file);
    EXPECT_TRUE(Runs(argv));
    return archive;
  }

  // Unpacks with both and compares; false when ours left it to unzip.
  bool UnpackBoth(const std::string& archive) {
    fs::remove_all(ours);
    fs::remove_all(theirs);
    fs::create_directories(ours);
    fs::create_directories(theirs);
    const bool done = packets::UnpackZip(archive, ours.string() + "/");
    EXPECT_TRUE(Runs({"unzip", "-o", "-j", archive, "-d", theirs.string()}));
    if (done) {
      EXPECT_EQ(Listing(ours), Listing(theirs)) << archive;
    }
    return done;
  }
};

TEST_F(ZipUnpackTest, UnixMadeArchivesGiveWhatUnzipGives) {
  EXPECT_TRUE(UnpackBoth(Zip("plain.zip", {"-X"})));
  EXPECT_TRUE(UnpackBoth(Zip("stamped.zip", {})));  // extended timestamps with access times
  EXPECT_TRUE(UnpackBoth(Zip("stored.zip", {"-0"})));
  EXPECT_TRUE(UnpackBoth(Zip("mixed.zip", {"-n", ".DAT"})));
  EXPECT_EQ(ReadAll(ours / "CONTROL.DAT"), "the later one of the same name\r\n");
  EXPECT_FALSE(fs::exists(ours / "sub"));
}

TEST_F(ZipUnpackTest, DosMadeArchivesGiveWhatUnzipGives) {
  for (uint8_t attributes : {uint8_t(0x20), uint8_t(0x21)}) {
    const std::string archive = Zip("dos" + std::to_string(attributes) + ".zip", {"-X", "-D"});
    MakeDosMade(archive, attributes);
    EXPECT_TRUE(UnpackBoth(archive)) << int(attributes);
  }
}

TEST_F(ZipUnpackTest, BoardsPacketsGiveWhatUnzipGives) {
  for (const char* packet : {"enigma-bbs/EXNODE.QWK", "enigma-bbs/EXNODE-PLAIN.QWK", "enigma-bbs/EXNODE.TU0",
                             "uqwk/UQWKTEST.QWK", "uqwk/UQWKSOUP.ZIP"}) {
    const char* dir = std::getenv("COR_REALDATA");
    const std::string path = (dir ? std::string(dir) : testsupport::SourcePath("../shared/realdata")) + "/" + packet;
    if (!fs::exists(path)) continue;
    EXPECT_TRUE(UnpackBoth(path)) << packet;
  }
}

TEST_F(ZipUnpackTest, WhatOnlyUnzipKnowsIsLeftToIt) {
  const std::string encrypted = Zip("secret.zip", {"-X", "-P", "secret"});
  EXPECT_FALSE(packets::UnpackZip(encrypted, ours.string() + "/"));

  fs::create_symlink("CONTROL.DAT", source / "LINK.DAT");
  const std::string linked = (tmp.path() / "linked.zip").string();
  {
    testsupport::ScopedCwd cwd(source);
    ASSERT_TRUE(Runs({"zip", "-q", "-y", linked, "CONTROL.DAT", "LINK.DAT"}));
  }
  EXPECT_FALSE(packets::UnpackZip(linked, ours.string() + "/"));

  const std::string damaged = ReadAll(Zip("whole.zip", {"-X"}));
  WriteAll(tmp.path() / "cut.zip", damaged.substr(0, damaged.size() - 30));
  EXPECT_FALSE(packets::UnpackZip((tmp.path() / "cut.zip").string(), ours.string() + "/"));
  EXPECT_FALSE(packets::UnpackZip((tmp.path() / "none.zip").string(), ours.string() + "/"));
}

// An archive saying it unpacks to more than the limit is left to the watched unzip; a member that
// inflates past the size the archive gives it (a bomb, or damage) is refused with no byte written past it.
TEST_F(ZipUnpackTest, NothingUnpacksPastTheLimitOrADeclaredSize) {
  const std::string archive = Zip("whole.zip", {"-X"});
  const int64_t total = int64_t(fs::file_size(source / "MESSAGES.DAT")) + 13 + 5 + 32 + 14;
  EXPECT_FALSE(packets::UnpackZip(archive, ours.string() + "/", total - 1));
  EXPECT_TRUE(packets::UnpackZip(archive, ours.string() + "/", total));

  // MESSAGES.DAT said to be 1000 bytes, in the local and the central header alike.
  std::string bytes = ReadAll(archive);
  for (const char* signature : {"PK\x03\x04", "PK\x01\x02"}) {
    const bool central = signature[3] == '\x02';
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
      const size_t nameAt = at + (central ? 46 : 30);
      if (bytes.compare(nameAt, 12, "MESSAGES.DAT") != 0) continue;
      const size_t sizeAt = at + (central ? 24 : 22);
      bytes[sizeAt] = char(1000 & 0xff);
      bytes[sizeAt + 1] = char(1000 >> 8);
      bytes[sizeAt + 2] = bytes[sizeAt + 3] = 0;
    }
  }
  WriteAll(tmp.path() / "bomb.zip", bytes);
  fs::remove_all(ours);
  fs::create_directories(ours);
  EXPECT_FALSE(packets::UnpackZip((tmp.path() / "bomb.zip").string(), ours.string() + "/"));
  if (fs::exists(ours / "MESSAGES.DAT")) {
    EXPECT_LE(fs::file_size(ours / "MESSAGES.DAT"), 1000u);
  }
}

// Only the default unpack command, with the archiver's output not shown and a ZIP packet, is done here.
TEST_F(ZipUnpackTest, OnlyTheDefaultCommandIsReplaced) {
  config::Config() = config::ConfigState{};
  config::SetConfigDefaults(config::Cfg(), tmp.dir());
  EXPECT_TRUE(packets::UnpacksZipItself(packets::kArchiverZip));
  EXPECT_FALSE(packets::UnpacksZipItself(packets::kArchiverArj));
  config::Cfg().miscFlags = uint8_t(config::Cfg().miscFlags | config::kShowArchiverOutput);
  EXPECT_FALSE(packets::UnpacksZipItself(packets::kArchiverZip));
  config::SetConfigDefaults(config::Cfg(), tmp.dir());
  platform::SetFieldText(config::Cfg().zipUnpackCommand, "unzip -o -j -L");
  EXPECT_FALSE(packets::UnpacksZipItself(packets::kArchiverZip));
}

}  // namespace
