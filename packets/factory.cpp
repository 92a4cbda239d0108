#include "packets/factory.h"

#include <memory>
#include <new>

#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"

namespace packets {
namespace {

// The object of a format; null for a format whose class is not in the program.
std::unique_ptr<model::MailPacket> MakePacketObject(uint8_t typeCode) {
  const model::PacketFormat* format = formats::FindFormat(typeCode);
  return format && format->create ? format->create() : nullptr;
}

}  // namespace

int CreatePacketObject(const std::string& pathPrefix, uint8_t typeCode) {
  DestroyPacketObject();
  std::unique_ptr<model::MailPacket> packet;
  try {
    packet = MakePacketObject(typeCode);
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  // A known format without its class reads as a packet this program cannot handle.
  if (!packet) return model::kOpenMissingFiles;
  model::CurrentPacket() = std::move(packet);
  int result = model::CurrentPacket()->Open(pathPrefix);
  if (result != model::kOpenOk) DestroyPacketObject();
  return result;
}

void DestroyPacketObject() {
  std::unique_ptr<model::MailPacket>& current = model::CurrentPacket();
  if (!current) return;
  current->Close();
  current.reset();
}

}  // namespace packets
