#include "platform/devices.h"

#include "platform/stateslot.h"

namespace platform {
namespace {
using Slot = StateSlot<DeviceState>;
}  // namespace

DeviceState& Devices() { return Slot::Get(); }

void ResetDevices() {
  if (Devices().console) Devices().console->Shutdown();
  Slot::Reset();
}

}  // namespace platform
