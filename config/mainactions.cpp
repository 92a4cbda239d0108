#include "config/mainactions.h"

#include "entry/areapicker.h"
#include "model/openpacket.h"
#include "packets/inuse.h"
#include "packets/packetlist.h"
#include "packets/packetmanager.h"
#include "packets/packetmenu.h"
#include "packets/replybuilding.h"
#include "packets/restartfile.h"
#include "reader/arealist.h"
#include "reader/outbound.h"
#include "setup/setup.h"

namespace config {

namespace {

packets::InstallationClaim& Claim() { return packets::PacketManager().runLock; }

// The packet menu's new messages: the area list comes back after each one until Esc.
void WriteNewMessages() { entry::PickNewMessageArea(true); }
void ManageOutboundMail() { reader::ManageOutboundMail(0); }

// The screens of message entry and the reader the packet menus lead to.
void HandInScreens() {
  packets::SetNewMessageWriter(&WriteNewMessages);
  packets::SetAreaListRunner(&reader::AreaList);
  packets::SetOutboundManager(&ManageOutboundMail);
}

}  // namespace

void OpenPacketList(const std::string& packetName) {
  HandInScreens();
  packets::ShowPacketList(packetName);
}

void BuildRepliesWithoutMail() {
  HandInScreens();
  packets::BuildReplies(false);
}
void RunSetupProgram() { setup::RunSetup(); }

void ResumeInterruptedWork() {
  std::optional<packets::RestartHead> head = packets::ReadRestartHead();
  if (!head) return;
  model::OpenPacketState& state = model::PacketState();
  state.packetBaseName = head->name;
  state.archiverCode = head->archiverCode;
  state.repliesLoaded = head->repliesLoaded != 0;
  // A packet left open is offered by the packet list; a reply build goes on at once.
  if (!head->replyBuildMode || head->name.empty()) return;
  HandInScreens();
  packets::BuildReplies(true);
}

}  // namespace config

namespace config {

InstallationHold::InstallationHold() {
  held_ = Claim().Claim();
  if (!held_) packets::ShowAlreadyRunning();
}

InstallationHold::~InstallationHold() { Claim().Release(); }

}  // namespace config
