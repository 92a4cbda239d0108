#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/fileutil.h"
#include "support/fixture.h"

using namespace platform;
using testsupport::ScopedCwd;
using testsupport::TempDir;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Bytes that differ from their neighbours, so a misplaced chunk shows.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
  return s;
}

}  // namespace

TEST(ReadLine, CutsAtLineEndsLikeFgets) {
  TempDir dir;
  WriteBytes(dir.file("t"), "one\r\ntwo\n\nabcdefg\nlast\rx");
  File f(dir.file("t"), "rb");
  ASSERT_TRUE(f);
  EXPECT_EQ(ReadLine(f), "one");
  EXPECT_EQ(ReadLine(f), "two");
  EXPECT_EQ(ReadLine(f), "");
  EXPECT_EQ(ReadLine(f, 5), "abcd");  // four characters fit a buffer of five
  EXPECT_EQ(ReadLine(f, 5), "efg");
  EXPECT_EQ(ReadLine(f), "last");  // a lone CR cuts but does not end the line
  EXPECT_EQ(ReadLine(f), std::nullopt);
}

TEST(FileExists, PlainFilesWithWildcardsAndAnyCase) {
  TempDir dir;
  WriteBytes(dir.file("packet.qwk"), "");
  std::filesystem::create_directory(dir.path() / "sub.zip");
  EXPECT_TRUE(FileExists(dir.file("packet.qwk")));
  EXPECT_TRUE(FileExists(dir.file("PACKET.QWK")));
  EXPECT_TRUE(FileExists(dir.file("*.QWK")));
  EXPECT_TRUE(FileExists(dir.file("PACKET.Q?K")));
  EXPECT_FALSE(FileExists(dir.file("*.ZIP"))) << "directories are not files";
  EXPECT_FALSE(FileExists(dir.file("sub.zip")));
  EXPECT_FALSE(FileExists(dir.file("other.qwk")));
  EXPECT_FALSE(FileExists(""));
}

TEST(DirExists, EmptyPathAndDirectoriesOnly) {
  TempDir dir;
  WriteBytes(dir.file("file"), "");
  std::filesystem::create_directory(dir.path() / "Sub");
  EXPECT_TRUE(DirExists(""));
  EXPECT_TRUE(DirExists(dir.dir()));
  EXPECT_TRUE(DirExists(dir.file("Sub")));
  EXPECT_TRUE(DirExists(dir.dir() + "SUB/"));
  EXPECT_FALSE(DirExists(dir.file("file")));
  EXPECT_FALSE(DirExists(dir.file("none")));
}

TEST(MakePath, CreatesEachMissingComponent) {
  TempDir dir;
  EXPECT_TRUE(MakePath(dir.dir() + "a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a/b/c"));
  EXPECT_TRUE(MakePath(dir.dir() + "a/b/c")) << "all there already";
  // A prefix that exists in another case is followed, not duplicated.
  EXPECT_TRUE(MakePath(dir.dir() + "A/B/d"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a/b/d"));
  {
    ScopedCwd cwd(dir.path());
    EXPECT_TRUE(MakePath("rel/one/"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "rel/one"));
  WriteBytes(dir.file("blocker"), "");
  EXPECT_FALSE(MakePath(dir.dir() + "blocker/x"));
  EXPECT_TRUE(MakePath(""));
}

TEST(CopyFile, CopiesAllBlocks) {
  TempDir dir;
  for (size_t size : {size_t(0), size_t(10), size_t(4096), size_t(8192), size_t(10000)}) {
    std::string content = Pattern(size);
    WriteBytes(dir.file("src"), content);
    WriteBytes(dir.file("dst"), "old content that must go");
    ASSERT_TRUE(CopyFile(dir.file("SRC"), dir.file("dst")));
    EXPECT_EQ(ReadBytes(dir.file("dst")), content) << size;
  }
  EXPECT_FALSE(CopyFile(dir.file("missing"), dir.file("made")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "made"));
  EXPECT_FALSE(CopyFile(dir.file("src"), dir.file("no/dir/dst")));
  ASSERT_TRUE(CopyFile(dir.file("src"), dir.file("src")));
  EXPECT_EQ(ReadBytes(dir.file("src")), Pattern(10000)) << "a copy onto itself keeps the file";
}

TEST(FilesIdentical, ComparesBlockByBlock) {
  TempDir dir;
  std::string base = Pattern(5000);
  std::string changed = base;
  changed[3000] ^= 1;
  const struct {
    std::string second;
    bool identical;
  } cases[] = {
      {base, true},
      {changed, false},
      {base.substr(0, 4096), false},
      {base + "x", false},
  };
  WriteBytes(dir.file("a"), base);
  for (const auto& c : cases) {
    WriteBytes(dir.file("b"), c.second);
    EXPECT_EQ(FilesIdentical(dir.file("a"), dir.file("b")), c.identical) << c.second.size();
  }
  WriteBytes(dir.file("e1"), "");
  WriteBytes(dir.file("e2"), "");
  EXPECT_TRUE(FilesIdentical(dir.file("e1"), dir.file("e2")));
  EXPECT_TRUE(FilesIdentical(dir.file("a"), dir.file("missing")));
}

TEST(InsertFileBytes, MovesTheTailUpInChunks) {
  TempDir dir;
  const struct {
    size_t size;
    int64_t offset, gap;
  } cases[] = {
      {20, 5, 3},      {20, 0, 100},      {200, 199, 1}, {16384, 0, 16384},
      {40000, 100, 7}, {40000, 39000, 5}, {16385, 1, 2}, {20, 5, 0},
  };
  for (const auto& c : cases) {
    std::string content = Pattern(c.size);
    WriteBytes(dir.file("f"), content);
    // What a memmove of the tail gives; the gap keeps old bytes, or zeros past the old end.
    std::string expected = content;
    expected.resize(c.size + size_t(c.gap), '\0');
    std::memmove(&expected[size_t(c.offset + c.gap)], &content[size_t(c.offset)], c.size - size_t(c.offset));
    {
      File f(dir.file("f"), "r+b");
      ASSERT_TRUE(f);
      EXPECT_TRUE(InsertFileBytes(f, c.offset, c.gap, int64_t(c.size)));
    }
    EXPECT_EQ(ReadBytes(dir.file("f")), expected) << c.size << " " << c.offset << " " << c.gap;
  }
}

TEST(InsertFileBytes, NothingToMoveOrOutsideTheFile) {
  TempDir dir;
  WriteBytes(dir.file("f"), "0123456789");
  File f(dir.file("f"), "r+b");
  ASSERT_TRUE(f);
  EXPECT_FALSE(InsertFileBytes(f, 10, 4, 10)) << "offset at the end";
  EXPECT_FALSE(InsertFileBytes(f, 12, 4, 10));
  EXPECT_FALSE(InsertFileBytes(f, 2, 4, 30)) << "the stated size is beyond the file";
  f.Close();
  EXPECT_EQ(ReadBytes(dir.file("f")), "0123456789");
}

TEST(DeleteFileBytes, MovesTheRestDownWithoutShortening) {
  TempDir dir;
  const struct {
    size_t size;
    int64_t offset, length;
  } cases[] = {
      {20, 5, 3}, {20, 0, 19}, {40000, 10, 5}, {40000, 0, 16384}, {40000, 100, 16390}, {33000, 16384, 1}, {20, 5, 0},
  };
  for (const auto& c : cases) {
    std::string content = Pattern(c.size);
    WriteBytes(dir.file("f"), content);
    std::string expected = content;
    size_t from = size_t(c.offset + c.length);
    std::memmove(&expected[size_t(c.offset)], &content[from], c.size - from);
    {
      File f(dir.file("f"), "r+b");
      ASSERT_TRUE(f);
      EXPECT_TRUE(DeleteFileBytes(f, c.offset, c.length, int64_t(c.size)));
    }
    EXPECT_EQ(ReadBytes(dir.file("f")), expected) << c.size << " " << c.offset << " " << c.length;
  }
}

TEST(DeleteFileBytes, NothingFollowsOrOutsideTheFile) {
  TempDir dir;
  WriteBytes(dir.file("f"), "0123456789");
  File f(dir.file("f"), "r+b");
  ASSERT_TRUE(f);
  EXPECT_FALSE(DeleteFileBytes(f, 6, 4, 10)) << "the block runs to the end";
  EXPECT_FALSE(DeleteFileBytes(f, 8, 5, 10));
  EXPECT_FALSE(DeleteFileBytes(f, 2, 2, 30)) << "the stated size is beyond the file";
  f.Close();
  std::string after = ReadBytes(dir.file("f"));
  EXPECT_EQ(after.size(), 10u);
  EXPECT_EQ(after.substr(0, 2), "01");
}

TEST(UniqueFileName, FirstFreeNumber) {
  TempDir dir;
  std::string name = dir.file("REPLY");
  UniqueFileName(name);
  EXPECT_EQ(name, dir.file("REPLY000"));
  WriteBytes(dir.file("REPLY000"), "");
  name = dir.file("REPLY");
  UniqueFileName(name);
  EXPECT_EQ(name, dir.file("REPLY001"));
  WriteBytes(dir.file("reply001"), "");  // taken in any case
  name = dir.file("REPLY");
  UniqueFileName(name);
  EXPECT_EQ(name, dir.file("REPLY002"));
}

TEST(UniqueFileNameDeathTest, AllNumbersUsedEndsTheProgram) {
  TempDir dir;
  for (int i = 0; i < 1000; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%03i", i);
    WriteBytes(dir.file(std::string("R") + number), "");
  }
  std::string name = dir.file("R");
  EXPECT_EXIT(
      {
        if (!std::freopen("/dev/null", "r", stdin)) std::exit(2);
        UniqueFileName(name);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(ParseAddress, ReadsTheFieldsThatAreThere) {
  const struct {
    const char* text;
    int count;
    uint16_t zone, net, node, point;
  } cases[] = {
      {"2:222/33.4", 4, 2, 222, 33, 4},
      {"2:222/33", 3, 2, 222, 33, 0},
      {"1:2", 2, 1, 2, 0, 0},
      {"", 0, 0, 0, 0, 0},
      {"x", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    uint16_t zone = 9, net = 9, node = 9, point = 9;
    EXPECT_EQ(ParseAddress(c.text, zone, net, node, point), c.count) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
    EXPECT_EQ(net, c.net) << c.text;
    EXPECT_EQ(node, c.node) << c.text;
    EXPECT_EQ(point, c.point) << c.text;
  }
}

TEST(ParseAddress, WholeAddressesAreTold) {
  const struct {
    const char* text;
    bool whole;
  } cases[] = {
      {"2:222/33.4", true}, {"2:222/33", true},     {" 1:2/3 ", true},    {"0:0/0.0", true},
      {"65535:1/1", true},  {"", false},            {"   ", false},       {"hub two", false},
      {"2:222", false},     {"2:222/", false},      {"2:222/33.", false}, {"2:222/33.4.5", false},
      {"65536:1/1", false}, {"2/222:33", false},    {"2:222/33x", false}, {"2: 222/33", false},
      {"2:222/33@fidonet", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsFidoAddress(c.text), c.whole) << '"' << c.text << '"';
}

TEST(Mbf, KnownValuesBothWays) {
  const struct {
    int32_t number;
    uint32_t mbf;
  } cases[] = {
      {0, 0x00000000},   {1, 0x81000000},    {-1, 0x81800000},       {2, 0x82000000},          {3, 0x82400000},
      {100, 0x87480000}, {-100, 0x87C80000}, {16777216, 0x99000000}, {0x7FFFFF80, 0x9F7FFFFF}, {INT32_MIN, 0xA0800000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongToMbf(c.number), c.mbf) << c.number;
    EXPECT_EQ(MbfToLong(c.mbf), c.number) << std::hex << c.mbf;
  }
}

TEST(Mbf, LowBitsDropAndFractionsGiveZero) {
  EXPECT_EQ(LongToMbf(16777217), 0x99000000u);  // 2^24 + 1 keeps 24 bits
  EXPECT_EQ(LongToMbf(INT32_MAX), 0x9F7FFFFFu);
  for (uint32_t fraction : {0x80000000u, 0x80800000u, 0x7F400000u, 0x01000000u, 0x00FFFFFFu})
    EXPECT_EQ(MbfToLong(fraction), 0) << std::hex << fraction;
  EXPECT_EQ(MbfToLong(0xFF000000u), 0) << "shifted out entirely";
  for (int32_t n = -70000; n <= 70000; n += 7) ASSERT_EQ(MbfToLong(LongToMbf(n)), n);
}
