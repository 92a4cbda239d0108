// Hippo packets: the board's command file (.hd) in the work directory, opened and read whole.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/hippo_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  builders::HippoPacket noInfo = testsupport::SampleHippoPacket();
  noInfo.info.reset();
  std::vector<std::string> seeds;
  for (const builders::HippoPacket& p : {testsupport::SampleHippoPacket(), builders::HippoDemoPacket(), noInfo})
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) { builders::WriteHippoPacket(p, dir); }));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(hippo, "grabfile.hd") {
  fuzz::LayOut(files, place.work);
  fuzz::OpenAndReadPacket(formats::kHippo, "SUNRISE");
}
