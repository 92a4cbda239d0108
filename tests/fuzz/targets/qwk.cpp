// QWK packets: CONTROL.DAT, MESSAGES.DAT, the .NDX files, HEADERS.DAT, DOOR.ID and the board's text
// files in the work directory, opened and read whole.
#include "formats/formattable.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/qwk_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  builders::QwkPacket ndx = testsupport::SampleQwkPacket();
  ndx.personalNdx = true;
  ndx.lowerCaseNames = true;
  ndx.doorId = {{"DOOR", "TESTDOOR"}, {"CONTROLNAME", "QMAIL"}, {"CONTROLTYPE", "ADD"}};
  ndx.files = {{"HELLO", "Hello there\r\n"}, {"NEWS", "\x1b[31mNews\x1b[0m\r\n"}, {"BLT-0.1", "Bulletin\r\n"}};
  builders::QwkPacket bare = testsupport::SampleQwkPacket();
  bare.conferenceNumberLines = false;
  bare.endOfFileMark = false;
  bare.claimedConferences = 9;
  std::vector<std::string> seeds;
  for (const builders::QwkPacket& p : {testsupport::SampleQwkPacket(), testsupport::QwkePacket(), ndx, bare})
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) { builders::WriteQwkPacket(p, dir); }));
  for (std::string& real : fuzz::RealPacketSeeds({"control.dat"})) seeds.push_back(std::move(real));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(qwk, "CONTROL.DAT", "MESSAGES.DAT", "000.NDX", "HEADERS.DAT") {
  fuzz::LayOut(files, place.work);
  fuzz::OpenAndReadPacket(formats::kQwk, "MYQWK");
}
