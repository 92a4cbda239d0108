// Installing over an earlier installation keeps the user's translation tables; a new one starts with the
// shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "install/installer.h"
#include "platform/process.h"
#include "support/fixture.h"

using testsupport::ReadBytes;

namespace {

TEST(InstallTables, AnEarlierInstallationKeepsItsTablesDat) {
  testsupport::TempDir src, fresh, earlier;
  for (const char* name : {"tables.dat", "colors.cfg", "readmsg.kbd"})
    std::ofstream(src.file(name)) << "shipped " << name;
  ASSERT_EQ(platform::RunArgv({"zip", "-q", "-j", src.file("corvaln.zip"), src.file("tables.dat"),
                               src.file("colors.cfg"), src.file("readmsg.kbd")},
                              true),
            0);
  std::ofstream(earlier.file("tables.dat")) << "the user's own";
  std::ofstream(earlier.file("colors.cfg")) << "the user's colours";
  for (const auto& [dir, keepColours] : {std::pair{fresh.path().string(), false},
                                         std::pair{earlier.path().string(), true}})
    EXPECT_TRUE(install::ArchiverSucceeded(
        platform::RunArgv(install::UnpackCommand(src.file("corvaln.zip"), dir, keepColours), true)));
  EXPECT_EQ(ReadBytes(fresh.file("tables.dat")), "shipped tables.dat");
  EXPECT_EQ(ReadBytes(earlier.file("tables.dat")), "the user's own");
  EXPECT_EQ(ReadBytes(earlier.file("colors.cfg")), "the user's colours");
  EXPECT_EQ(ReadBytes(earlier.file("readmsg.kbd")), "shipped readmsg.kbd");
}

}  // namespace
