// The restart file (~RESTART.COR) in the work directory, left by a run that stopped with a packet open:
// read, offered again (yes) and the packet it names taken up from the work directory beside it.
#include "formats/formattable.h"
#include "packets/packetinfo.h"
#include "packets/restartcheck.h"
#include "packets/restartfile.h"
#include "packets/packetmenu.h"
#include "reader/arealist.h"
#include "model/openpacket.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "tests/fuzz/fuzztarget.h"
#include "ui/input.h"
#include "tests/support/bluewave_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (bool replyBuilding : {false, true}) {
    std::vector<fuzz::FuzzFile> files = fuzz::FilesMadeBy(
        [&](const fuzz::Place& place) {
          builders::WriteBlueWavePacket(testsupport::SampleBwPacket(), place.work);
          model::OpenPacketState& state = model::PacketState();
          state.packetFileName = "MYBBS.TU0";
          state.archiverCode = 1;
          packets::PacketInfo& info = packets::CurrentPacketInfo();
          platform::SetFieldText(info.fileName, "MYBBS.TU0");
          platform::SetFieldText(info.replyBaseName, "MYBBS");
          info.packetType = formats::kBlueWave;
          if (replyBuilding) {
            state.replyBuildMode = true;
            packets::WriteRestartHead("MYBBS");
          } else {
            packets::WriteRestartFile();
          }
          packets::CloseRestartFile();
        },
        "work/");
    seeds.push_back(fuzz::EncodeContainer(files));
  }
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(restart, "~RESTART.COR") {
  fuzz::LayOut(files, place.work);
  // The packet file it names lies in the download directory (a ZIP archive by its first bytes).
  if (std::optional<packets::RestartContents> restart = packets::ReadRestartFile())
    if (platform::IsPlainFileName(restart->name)) fuzz::LayOut({{restart->name, "PK\x03\x04"}}, place.packets);
  // Yes to the reopen question; the packet menu's area list, the first area in the reader, a few messages
  // on; then the keys run out.
  fuzz::Press("\rA\r");
  for (uint8_t scan : {ui::scan::Right, ui::scan::PgDn, ui::scan::Right, ui::scan::Right}) fuzz::PressExtended(scan);
  packets::SetAreaListRunner(&reader::AreaList);
  packets::CheckRestart();
}
