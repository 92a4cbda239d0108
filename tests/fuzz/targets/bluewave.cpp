// Blue Wave packets: the .INF, .MIX, .FTI and .DAT and any further file (bulletins, the flags file) in the
// work directory, opened and read whole.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/bluewave_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  builders::BwPacket withFiles = testsupport::SampleBwPacket();
  withFiles.readerFiles = {"WELCOME.TXT", "RULES.ANS"};
  withFiles.files = {{"WELCOME.TXT", "Welcome to the board.\r\nSecond line\r\n"},
                     {"RULES.ANS", "\x1b[1;33mRules\x1b[0m\r\n"},
                     {"BLT0.1", "Bulletin one\r\n"}};
  builders::BwPacket oldHost = testsupport::SampleBwPacket();
  oldHost.version = 2;
  oldHost.infoHeaderLength = 1240;
  oldHost.areaRecordLength = 90;
  oldHost.messageRecordLength = 200;
  std::vector<std::string> seeds;
  for (const builders::BwPacket& p : {testsupport::SampleBwPacket(), testsupport::QuirkyBwPacket(), withFiles, oldHost})
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) { builders::WriteBlueWavePacket(p, dir); }));
  for (std::string& real : fuzz::RealPacketSeeds({".inf"})) seeds.push_back(std::move(real));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(bluewave, "MYBBS.INF", "MYBBS.MIX", "MYBBS.FTI", "MYBBS.DAT") {
  fuzz::LayOut(files, place.work);
  fuzz::OpenAndReadPacket(formats::kBlueWave, "MYBBS");
}
