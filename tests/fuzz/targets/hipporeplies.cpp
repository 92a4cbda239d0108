// The Hippo reply file (<base>.hr: "Post" commands with their texts, "Join" and "Resign" commands) left in
// the reply work directory by an earlier opening, taken back into the reply store when the packet is opened.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/hippo_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place& place) {
        builders::WriteHippoPacket(testsupport::SampleHippoPacket(), place.work);
        fuzz::MakeReplies(formats::kHippo, "SUNRISE", "Main Board");
      },
      "reply/"))};
}

}  // namespace

COR_FUZZ_TARGET(hipporeplies, "SUNRISE.hr") {
  builders::WriteHippoPacket(testsupport::SampleHippoPacket(), place.work);
  fuzz::LayOut(files, place.replyWork);
  fuzz::OpenAndReadPacket(formats::kHippo, "SUNRISE");
}
