// The Blue Wave reply side: an upload file (.UPL), an old upload index (.UPI) and the offline
// configuration (.OLC, .PDQ) in the reply work directory, taken in when a packet of a host of version 3
// and one of version 2 (which reads the .PDQ and writes the .UPI) are opened.
#include <filesystem>

#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/bluewave_fixture.h"

namespace {

builders::BwPacket HostPacket(uint8_t version) {
  builders::BwPacket p = testsupport::SampleBwPacket();
  p.version = version;
  p.usesUploadFile = version >= 3 ? 1 : 0;
  return p;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (uint8_t version : {3, 2}) {
    seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
        [&](const fuzz::Place& place) {
          builders::WriteBlueWavePacket(HostPacket(version), place.work);
          fuzz::MakeReplies(formats::kBlueWave, "MYBBS", "MAIN");
        },
        "reply/")));
  }
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(bwreplies, "MYBBS.UPL", "MYBBS.UPI", "MYBBS.OLC", "MYBBS.PDQ") {
  for (uint8_t version : {3, 2}) {
    for (const std::string& dir : {place.work, place.replyWork}) {
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
    }
    builders::WriteBlueWavePacket(HostPacket(version), place.work);
    fuzz::LayOut(files, place.replyWork);
    fuzz::OpenAndReadPacket(formats::kBlueWave, "MYBBS");
  }
}
