#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/fixture.h"

using namespace platform;
using testsupport::ScopedCwd;
using testsupport::TempDir;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(MatchWildcards, DosWalk) {
  const struct {
    const char* name;
    const char* patterns;
    bool match;
  } cases[] = {
      {"PACKET.QWK", "*.ZIP *.QWK", true},
      {"README", "*.*", true},
      {"AB", "A AB", false},  // "A" runs to its end first and decides
      {"AB", "B AB", true},   // "B" mismatches, so "AB" is tried
      {"ANYTHING", "", true},
      {"packet.qwk", "*.QWK", true},
      {"PACKET.QWK", "packet.q?k", true},
      {"PACKET.QK", "PACKET.QK?", true},  // "?" matches nothing at the end
      {"REPLY1", "REPLY???", true},
      {"README", "README.", true},  // "." matches the end of the name
      {"README", "READ", false},
      {"README", "*.TXT", false},
      {"README.TXT", "*", true},  // the star is still active at the end
      {"A.B.C", "*.C", true},     // the star jumps to the last dot
      {"A.B.C", "*.B", false},
      {"AXB", "A*B", false},  // nothing after a star in the same part of the name
      {"A.TXT", "?.TXT", true},
      {"AB.TXT", "?.TXT", false},
      {"README.TXT", "README", false},
      {"README.TXT", "R*.T*", true},
      {"PKT.QWK", " *.QWK", true},  // stray blanks make no empty patterns
      {"PKT.QWK", "*.ZIP  *.QWK ", true},
      {"", "*.*", true},
      {"", "A", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchWildcards(c.name, c.patterns), c.match) << c.name << " vs '" << c.patterns << "'";
}

TEST(ResolvePath, FindsNamesIgnoringCaseExactFirst) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "Pkt");
  WriteBytes(dir.file("Pkt/control.dat"), "x");
  WriteBytes(dir.file("a.txt"), "lower");
  WriteBytes(dir.file("A.TXT"), "upper");

  EXPECT_EQ(ResolvePath(dir.dir() + "PKT/CONTROL.DAT"), dir.dir() + "Pkt/control.dat");
  EXPECT_EQ(ResolvePath(dir.dir() + "pkt/"), dir.dir() + "Pkt/");
  EXPECT_EQ(ResolvePath(dir.dir() + "a.txt"), dir.dir() + "a.txt");
  EXPECT_EQ(ResolvePath(dir.dir() + "A.TXT"), dir.dir() + "A.TXT");
  // Missing: the name as given, so it can be created.
  EXPECT_EQ(ResolvePath(dir.dir() + "PKT/NEW.DAT"), dir.dir() + "PKT/NEW.DAT");
  EXPECT_EQ(ResolvePath(dir.dir() + "nodir/control.dat"), dir.dir() + "nodir/control.dat");

  ScopedCwd cwd(dir.path());
  EXPECT_EQ(ResolvePath("pKt/Control.Dat"), "Pkt/control.dat");
}

TEST(ResolvePath, IntermediateComponentMustBeDirectory) {
  TempDir dir;
  WriteBytes(dir.file("DATA"), "file");
  std::filesystem::create_directory(dir.path() / "data");
  WriteBytes(dir.file("data/x"), "x");
  EXPECT_EQ(ResolvePath(dir.dir() + "Data/X"), dir.dir() + "data/x");
}

TEST(File, OpensForReadingIgnoringCaseAndCreatesAsNamed) {
  TempDir dir;
  WriteBytes(dir.file("control.dat"), "hello");
  {
    File f(dir.file("CONTROL.DAT"), "rb");
    ASSERT_TRUE(f);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
  }
  {
    File f(dir.file("NEW.DAT"), "wb");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.Write("abc"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "NEW.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.dat"));
  EXPECT_FALSE(File(dir.file("missing"), "rb"));
  EXPECT_FALSE(File(dir.dir(), "rb")) << "a directory is not a file";
}

TEST(File, SeekTellSizeTruncateAndMove) {
  TempDir dir;
  File f(dir.file("f"), "w+b");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f.Write("0123456789"));
  EXPECT_EQ(f.Size(), 10);
  ASSERT_TRUE(f.Seek(4));
  EXPECT_EQ(f.Tell(), 4);
  char c = 0;
  ASSERT_TRUE(f.ReadExact(&c, 1));
  EXPECT_EQ(c, '4');
  ASSERT_TRUE(f.Seek(2));
  ASSERT_TRUE(f.Write("xy"));
  ASSERT_TRUE(f.Truncate(6));
  EXPECT_EQ(f.Size(), 6);

  File moved(std::move(f));
  EXPECT_FALSE(f);
  ASSERT_TRUE(moved);
  File other;
  other = std::move(moved);
  other.Close();
  EXPECT_EQ(ReadBytes(dir.file("f")), "01xy45");
}

TEST(FindFiles, MatchesSortsAndFiltersDirectories) {
  TempDir dir;
  WriteBytes(dir.file("b.QWK"), "bb");
  WriteBytes(dir.file("a.qwk"), "a");
  WriteBytes(dir.file("c.zip"), "");
  std::filesystem::create_directory(dir.path() / "sub.qwk");

  auto qwk = FindFiles(dir.dir(), "*.QWK");
  EXPECT_EQ(Names(qwk), (std::vector<std::string>{"a.qwk", "b.QWK"}));
  ASSERT_EQ(qwk.size(), 2u);
  EXPECT_EQ(qwk[1].size, 2u);
  EXPECT_FALSE(qwk[1].isDirectory);

  auto withDirs = FindFiles(dir.path().string(), "*.QWK *.ZIP", true);
  EXPECT_EQ(Names(withDirs), (std::vector<std::string>{"a.qwk", "b.QWK", "c.zip", "sub.qwk"}));
  EXPECT_TRUE(withDirs.back().isDirectory);

  EXPECT_EQ(FindFiles(dir.dir(), "*.*", true).size(), 4u) << "never . or ..";
  EXPECT_TRUE(FindFiles(dir.dir() + "nodir/", "*.*").empty());

  ScopedCwd cwd(dir.path());
  EXPECT_EQ(Names(FindFiles("", "?.ZIP")), (std::vector<std::string>{"c.zip"}));
}

TEST(RemoveSpecialFiles, LinksAndPipesGoFilesAndDirectoriesStay) {
  TempDir dir, elsewhere;
  WriteBytes(elsewhere.file("target.txt"), "kept");
  WriteBytes(dir.file("A.DAT"), "a");
  std::filesystem::create_directory(dir.path() / "SUB");
  std::filesystem::create_symlink(elsewhere.file("target.txt"), dir.path() / "TO_FILE.TXT");
  std::filesystem::create_symlink(elsewhere.file("none.txt"), dir.path() / "DANGLING.TXT");
  std::filesystem::create_directory_symlink(elsewhere.path(), dir.path() / "TO_DIR");
  ASSERT_EQ(::mkfifo(dir.file("PIPE.DAT").c_str(), 0600), 0);

  RemoveSpecialFiles(dir.dir());
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"A.DAT", "SUB"}));
  EXPECT_EQ(ReadBytes(elsewhere.file("target.txt")), "kept");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("none.txt")));
}

TEST(FileTimes, SetAndReadInProgramSeconds) {
  TempDir dir;
  WriteBytes(dir.file("t.dat"), "x");
  const int64_t when = 1600000000;
  ASSERT_TRUE(SetFileTime(dir.file("T.DAT"), when));
  EXPECT_EQ(FileTime(dir.file("t.dat")), when);
  struct stat st;
  ASSERT_EQ(::stat(dir.file("t.dat").c_str(), &st), 0);
  EXPECT_EQ(int64_t(st.st_mtime), when - LocalOffset()) << "program seconds are UTC plus the local offset";
  EXPECT_EQ(FindFiles(dir.dir(), "*.DAT").at(0).time, when);
  EXPECT_EQ(FileTime(dir.file("missing")), -1);
  EXPECT_FALSE(SetFileTime(dir.file("missing"), when));
}

TEST(FileOperations, WorkOnNamesIgnoringCase) {
  TempDir dir;
  WriteBytes(dir.file("data.txt"), "0123456789");
  EXPECT_EQ(FileSize(dir.file("DATA.TXT")), 10);
  EXPECT_EQ(FileSize(dir.file("missing")), -1);
  EXPECT_TRUE(TruncateFile(dir.file("Data.Txt"), 4));
  EXPECT_EQ(FileSize(dir.file("data.txt")), 4);
  EXPECT_TRUE(RenameFile(dir.file("DATA.TXT"), dir.file("renamed")));
  EXPECT_EQ(ReadBytes(dir.file("renamed")), "0123");
  EXPECT_TRUE(RemoveFile(dir.file("RENAMED")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "renamed"));
  EXPECT_FALSE(RemoveFile(dir.file("renamed")));

  EXPECT_TRUE(CreateDirectory(dir.file("Sub")));
  EXPECT_TRUE(CreateDirectory(dir.file("Sub"))) << "already there";
  EXPECT_FALSE(CreateDirectory(dir.file("no/such/parent")));

  ScopedCwd cwd(dir.path());
  ASSERT_TRUE(ChangeDirectory("SUB"));
  std::string here = CurrentDirectory();
  EXPECT_EQ(here.back(), kPathSeparator);
  EXPECT_EQ(std::filesystem::path(here.substr(0, here.size() - 1)).filename(), "Sub");
  EXPECT_FALSE(ChangeDirectory("nowhere"));
}
