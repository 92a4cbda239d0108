// The QWK reply file (<board id>.MSG) left in the reply work directory by an earlier opening or by
// another reader, taken in when the packet is opened.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/qwk_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place& place) {
        builders::WriteQwkPacket(testsupport::SampleQwkPacket(), place.work);
        fuzz::MakeReplies(formats::kQwk, "MYQWK", "0");
      },
      "reply/"))};
}

}  // namespace

COR_FUZZ_TARGET(qwkreplies, "MYQWK.MSG") {
  builders::WriteQwkPacket(testsupport::SampleQwkPacket(), place.work);
  fuzz::LayOut(files, place.replyWork);
  fuzz::OpenAndReadPacket(formats::kQwk, "MYQWK");
}
