// SOUP packets: AREAS, the message files and their .IDX indexes in the work directory, opened and read
// whole.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/soup_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  builders::SoupPacket indexed = testsupport::SampleSoupPacket();
  for (builders::SoupArea& area : indexed.areas) area.encoding[1] = 'c';
  std::vector<std::string> seeds;
  for (const builders::SoupPacket& p : {testsupport::SampleSoupPacket(), indexed})
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) { builders::WriteSoupPacket(p, dir); }));
  for (std::string& real : fuzz::RealPacketSeeds({"areas"})) seeds.push_back(std::move(real));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(soup, "AREAS", "0000001.MSG", "0000001.IDX", "0000002.MSG") {
  fuzz::LayOut(files, place.work);
  fuzz::OpenAndReadPacket(formats::kSoup, "MYSOUP");
}
