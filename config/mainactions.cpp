#include "config/mainactions.h"

#include "entry/areapicker.h"
#include "model/openpacket.h"
#include "packets/inuse.h"
#include "packets/packetlist.h"
#include "packets/packetmanager.h"
#include "packets/packetmenu.h"
#include "packets/restartfile.h"
#include "reader/arealist.h"
#include "reader/outbound.h"
#include "setup/setup.h"
#include "ui/dialogs.h"

namespace config {

namespace {

packets::InstallationClaim& Claim() { return packets::PacketManager().runLock; }

// The packet menu's new messages: the area list comes back after each one until Esc.
void WriteNewMessages() { entry::PickNewMessageArea(true); }
void ManageOutboundMail() { reader::ManageOutboundMail(0); }

}  // namespace

void OpenPacketList(const std::string& packetName) {
  packets::SetNewMessageWriter(&WriteNewMessages);
  packets::SetAreaListRunner(&reader::AreaList);
  packets::SetOutboundManager(&ManageOutboundMail);
  packets::ShowPacketList(packetName);
}

// Reply building is reached through here; until it is in the program, its menu entry says that it comes
// later.
void BuildRepliesWithoutMail() { ui::LaterFeatureNotice("Building replies without the mail"); }
void RunSetupProgram() { setup::RunSetup(); }

void ResumeInterruptedWork() {
  std::optional<packets::RestartHead> head = packets::ReadRestartHead();
  if (!head) return;
  model::OpenPacketState& state = model::PacketState();
  state.packetBaseName = head->name;
  state.archiverCode = head->archiverCode;
  state.repliesLoaded = head->repliesLoaded != 0;
  // A reply build that was cut short resumes here once reply building is in the program; until then the
  // file only tells what was open.
}

}  // namespace config

namespace config {

InstallationHold::InstallationHold() {
  held_ = Claim().Claim();
  if (!held_) packets::ShowAlreadyRunning();
}

InstallationHold::~InstallationHold() { Claim().Release(); }

}  // namespace config
