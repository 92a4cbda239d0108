// The OMEN reply packet (the reply header file and one text file per reply) left in the reply work
// directory by an earlier opening, taken back into the reply store when the packet is opened.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/omen_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const char* board : {"1", "300"}) {
    seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
        [&](const fuzz::Place& place) {
          builders::WriteOmenPacket(testsupport::SampleOmenPacket(), place.work);
          fuzz::MakeReplies(formats::kOmen, "omenab", board);
        },
        "reply/")));
  }
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(omenreplies, "HEADERAB.BBS", "MSGAB00.TXT", "MSGAB01.TXT") {
  builders::WriteOmenPacket(testsupport::SampleOmenPacket(), place.work);
  fuzz::LayOut(files, place.replyWork);
  fuzz::OpenAndReadPacket(formats::kOmen, "omenab");
}
