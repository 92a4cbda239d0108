// The host information file: the packet's .INF header and area records, kept in the data directory so
// that replies can be written for the board after its packet is gone.
#include <algorithm>
#include <new>
#include <vector>

#include "formats/bluewave/bluewavepacket.h"
#include "model/openpacket.h"

namespace formats {

using namespace bluewave;

bool BlueWavePacket::SaveInfo(const std::string& path) {
  facts.packetInfo[offsetof(InfHeader, archiverType)] = model::PacketState().archiverCode;
  // In reply building the open .INF is this very file; writing it would empty what is being copied.
  if (platform::ResolvePath(path) == platform::ResolvePath(infPath_)) return true;
  std::vector<uint8_t> block;
  try {
    block.resize(4096);
  } catch (const std::bad_alloc&) {
    return false;
  }
  platform::File out;
  if (!out.Open(path, "wb")) return false;
  // The copy holds the 1230-byte header with the area records right after it, so its header length must
  // say so even when the packet's header was longer.
  InfHeader header;
  platform::RecordFromBytes(header, facts.packetInfo);
  if (header.infoHeaderLength > kInfHeaderSize) header.infoHeaderLength = uint16_t(kInfHeaderSize);
  bool ok = out.Write(&header, sizeof header);
  if (ok && AreaFile() && AreaFile().Seek(AreaHeaderLength())) {
    while (size_t got = AreaFile().Read(block.data(), block.size())) {
      if (!(ok = out.Write(block.data(), got))) break;
    }
  }
  return out.Flush() && ok;
}

}  // namespace formats
