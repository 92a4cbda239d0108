#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "packets/archivers.h"
#include "platform/fileutil.h"
#include "platform/process.h"
#include "support/fixture.h"

using namespace packets;
using testsupport::TempDir;

TEST(DetectArchiver, ReadsTheSignatureOfTheFirstBytes) {
  const struct {
    std::string bytes;
    uint8_t code;
  } cases[] = {
      {"**COR**\0\0\0", kArchiverLocalJam},
      {"PK\x03\x04rest", kArchiverZip},
      {"PK", kArchiverZip},
      {"\x60\xEA\x29\x00", kArchiverArj},
      {"Rar!\x1A\x07\x00", kArchiverRar},
      {"Rar!\x1B", kArchiverAux},
      {"\x25\x8A-lh5-", kArchiverLha},
      {"UC2\x1A", kArchiverUc2},
      {"UC2 ", kArchiverAux},
      {"\x1F\x8B\x08", kArchiverAux},  // gzip is no packet archiver
      {"P", kArchiverAux},
      {"", kArchiverAux},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DetectArchiver(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.code);
  }
}

TEST(DetectArchiver, RecognisesArchivesMadeByTheRealArchivers) {
  TempDir dir;
  testsupport::ScopedCwd cwd(dir.path());
  std::ofstream("MYBBS.INF") << "packet information";
  const struct {
    std::vector<std::string> argv;
    std::string archive;
    uint8_t code;
  } cases[] = {
      {{"zip", "-q", "-j", "packet.zip", "MYBBS.INF"}, "packet.zip", kArchiverZip},
      {{"arj", "a", "-y", "packet.arj", "MYBBS.INF"}, "packet.arj", kArchiverArj},
      {{"lha", "aq", "packet.lzh", "MYBBS.INF"}, "packet.lzh", kArchiverLha},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    ASSERT_EQ(platform::RunArgv(c.argv, true), 0);
    EXPECT_EQ(DetectArchiver(dir.file(c.archive)), c.code);
    platform::File open(dir.file(c.archive), "rb");
    EXPECT_EQ(DetectArchiver(open), c.code);
  }
  EXPECT_EQ(DetectArchiver(dir.file("MYBBS.INF")), kArchiverAux);
  EXPECT_EQ(DetectArchiver(dir.file("missing.zip")), kArchiverAux);
}

TEST(ArchiverCommands, EachCodeHasItsConfiguredPair) {
  config::Config() = config::ConfigState{};
  config::ConfigRecord& c = config::Cfg();
  config::SetConfigDefaults(c, "/tmp/corvalind-test/");
  platform::SetFieldText(c.auxPackCommand, "myarc a");
  platform::SetFieldText(c.auxUnpackCommand, "myarc x");
  const struct {
    uint8_t code;
    const char* name;
    const char* pack;
    const char* unpack;
  } cases[] = {
      {kArchiverAux, "AUX", "myarc a", "myarc x"},
      {kArchiverZip, "ZIP", "zip -u -j -9", "unzip -o -j"},
      {kArchiverArj, "ARJ", "arj u -jm -y", "arj e -y"},
      {kArchiverRar, "RAR", "rar u -m5 -y", "unrar-free -f --extract-no-paths"},
      {kArchiverLha, "LHA", "lha u", "lhasa efi"},
      {kArchiverUc2, "UC2", "uc2 a !NEWER -tt", "uc2 e"},
      {kArchiverLocalJam, "JAM", "", ""},
      {9, "AUX", "", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.code));
    EXPECT_STREQ(ArchiverName(k.code), k.name);
    EXPECT_EQ(PackCommand(k.code), k.pack);
    EXPECT_EQ(UnpackCommand(k.code), k.unpack);
  }
  EXPECT_STREQ(ArchiverExtension(kArchiverLha), "lzh");
  EXPECT_STREQ(ArchiverExtension(kArchiverLocalJam), "");
}
