// The flags file (<base>.xti) that keeps the read marks in the packet: a Blue Wave and a QWK packet
// opened with it, every message's flags read, changed and written back.
#include <filesystem>

#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/qwk_fixture.h"

namespace {

struct Host {
  uint8_t type;
  const char* baseName;
};
constexpr Host kHosts[] = {{formats::kBlueWave, "MYBBS"}, {formats::kQwk, "MYQWK"}};

void WritePacket(const Host& host, const std::string& dir) {
  if (host.type == formats::kBlueWave)
    builders::WriteBlueWavePacket(testsupport::SampleBwPacket(), dir);
  else
    builders::WriteQwkPacket(testsupport::SampleQwkPacket(), dir);
}

// Sets a mark on every second message and flushes, so the file holds marks written by the program.
void MarkMessages(const Host& host) {
  if (model::MailPacket* packet = fuzz::OpenCurrentPacket(host.type, host.baseName)) {
    for (uint32_t n = 1; n <= 8; n += 2) packet->SetMessageFlags(n, uint16_t(0x8000 | n));
    packet->FlushMessageFlags();
  }
  fuzz::CloseCurrentPacket();
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const Host& host : kHosts) {
    std::vector<fuzz::FuzzFile> files = fuzz::FilesMadeBy(
        [&](const fuzz::Place& place) {
          WritePacket(host, place.work);
          MarkMessages(host);
        },
        "work/");
    for (fuzz::FuzzFile& f : files)
      if (f.name.ends_with(".xti")) seeds.push_back(fuzz::EncodeContainer({{"PACKET.xti", f.bytes}}));
  }
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(flags, "PACKET.xti") {
  if (files.empty()) return;
  for (const Host& host : kHosts) {
    std::filesystem::remove_all(place.work);
    std::filesystem::create_directories(place.work);
    WritePacket(host, place.work);
    fuzz::LayOut({{std::string(host.baseName) + ".xti", files[0].bytes}}, place.work);
    if (!fuzz::OpenAndReadPacket(host.type, host.baseName)) continue;
    MarkMessages(host);
  }
}
