#include "config/programstate.h"

#include "config/configuration.h"
#include "entry/entrystate.h"
#include "model/packetmodel.h"
#include "packets/packetmanager.h"
#include "platform/devices.h"
#include "reader/readingstate.h"
#include "ui/display.h"

namespace config {

void ResetProgramState() {
  reader::ResetReading();
  entry::ResetMessageEntry();
  packets::ResetPacketManager();
  model::ResetPacketModel();
  ui::ResetDisplay();
  ResetConfiguration();
  platform::ResetDevices();
}

}  // namespace config
