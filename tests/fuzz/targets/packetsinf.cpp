// packets.inf in the data directory: read, searched and written by the packet list (which shows every
// record of a packet in the download directory) and by the closing of a packet.
#include <cstring>
#include <fstream>

#include "packets/packetinfo.h"
#include "packets/packetlist.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "tests/fuzz/fuzztarget.h"
#include "ui/input.h"

namespace {

struct Listed {
  const char* name;
  size_t size;
  uint8_t type;
};
constexpr Listed kListed[] = {{"MYBBS.TU0", 100, 1}, {"MYQWK.QWK", 200, 4}, {"OLDBBS.SU1", 300, 1}};

void WriteDownloads(const fuzz::Place& place) {
  for (const Listed& l : kListed) std::ofstream(place.packets + l.name, std::ios::binary) << std::string(l.size, 'P');
}

packets::PacketInfo RecordOf(const Listed& l, int n) {
  packets::PacketInfo r{};
  platform::SetFieldText(r.fileName, l.name);
  r.packetSize = uint32_t(l.size);
  platform::SetFieldText(r.description, "Packet " + std::to_string(n));
  r.packetType = l.type;
  r.totalMessages = uint16_t(10 * n);
  r.personalMessages = uint16_t(n);
  r.percentRead = uint8_t(30 * n);
  r.archiverType = 1;
  platform::SetFieldText(r.replyBaseName, "MYBBS");
  return r;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place&) {
        int n = 0;
        for (const Listed& l : kListed) packets::StorePacketInfo(RecordOf(l, ++n));
      },
      "data/")));
  std::string classic;
  int n = 0;
  for (const Listed& l : kListed) {
    const packets::ClassicPacketInfo record = packets::ToClassic(RecordOf(l, ++n));
    classic.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  seeds.push_back(fuzz::EncodeContainer({{"packets.inf", classic}}));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(packetsinf, "packets.inf") {
  fuzz::LayOut(files, place.data);
  WriteDownloads(place);
  {
    packets::PacketsInf inf;
    if (inf.Open()) {
      packets::PacketInfo record{};
      for (uint32_t n = 1; n <= inf.Count() + 1; ++n) inf.Read(n, record);
      inf.Find("MYQWK.QWK", true, &record);
      inf.Close();
    }
  }
  packets::StorePacketInfo(RecordOf(kListed[0], 4));
  // The list, moved through and left with Esc.
  for (uint8_t scan : {ui::scan::Down, ui::scan::Down, ui::scan::Down, ui::scan::PgDn}) fuzz::PressExtended(scan);
  fuzz::Press("\x1b");
  packets::ShowPacketList("");
}
