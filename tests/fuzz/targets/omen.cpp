// OMEN packets: the newmsg, system, info and bnames files, the bulletin and the new-files list in the
// work directory, opened and read whole.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/omen_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  builders::OmenPacket bare = testsupport::SampleOmenPacket();
  bare.infoFile = false;
  bare.bnamesFile = false;
  bare.select.reset();
  bare.messages[1].linksInParentheses = false;
  bare.messages[2].subjPrefix = false;
  builders::OmenPacket files = testsupport::SampleOmenPacket();
  files.newFiles = "FILE.ZIP  Some file\r\n";
  std::vector<std::string> seeds;
  for (const builders::OmenPacket& p : {testsupport::SampleOmenPacket(), bare, files})
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) { builders::WriteOmenPacket(p, dir); }));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(omen, "NEWMSGAB.TXT", "SYSTEMAB.BBS", "INFOAB.BBS", "BNAMESAB.BBS", "BULLETAB.BBS") {
  fuzz::LayOut(files, place.work);
  fuzz::OpenAndReadPacket(formats::kOmen, "omenab");
}
