// The SOUP reply set (REPLIES and its message files) left in the reply work directory by an earlier
// opening, taken back into the reply store when the packet is opened.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/soup_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const char* area : {"0000001", "0000002"}) {
    seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
        [&](const fuzz::Place& place) {
          builders::WriteSoupPacket(testsupport::SampleSoupPacket(), place.work);
          fuzz::MakeReplies(formats::kSoup, "MYSOUP", area);
        },
        "reply/")));
  }
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(soupreplies, "REPLIES", "00001.MSG", "00002.MSG") {
  builders::WriteSoupPacket(testsupport::SampleSoupPacket(), place.work);
  fuzz::LayOut(files, place.replyWork);
  fuzz::OpenAndReadPacket(formats::kSoup, "MYSOUP");
}
