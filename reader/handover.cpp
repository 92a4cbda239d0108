#include "reader/handover.h"

#include "config/language.h"
#include "entry/addressbook.h"
#include "entry/areapicker.h"
#include "entry/messageentry.h"
#include "entry/pgp.h"
#include "model/mailpacket.h"
#include "reader/outbound.h"
#include "reader/readerstate.h"
#include "setup/translationsetup.h"
#include "ui/ansiterminal.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace reader {

bool EnterMessage(const MessageEntryRequest& request) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || request.area == 0 || request.area > packet->facts.areaCount) return false;
  entry::EntryRequest entryRequest;
  entryRequest.replyTo = request.replyTo;
  entryRequest.areaTag = packet->GetAreaTag(request.area);
  entryRequest.to = request.to;
  entryRequest.subject = request.subject;
  entryRequest.isPrivate = request.isPrivate;
  entryRequest.mode = uint8_t(request.mode);
  entryRequest.toUser = request.toUser;
  return entry::EnterMessage(entryRequest);
}
uint32_t PickArea() { return entry::AreaPicker(config::GetLanguageText(21), Reader().areaIndex); }
// The picker writes the message itself, in the area it makes current: nothing is left for the caller.
uint32_t PickNewMessageArea() {
  entry::PickNewMessageArea(false);
  return 0;
}
bool& ReplyInAnotherArea() { return entry::ReplyInAnotherArea(); }
void ChooseTranslationTable(uint8_t direction) {
  setup::ManageTranslationTables(nullptr, direction == config::kTableInbound ? &config::InboundTable()
                                                                           : &config::OutboundTable());
}

void OpenOutboundMail(uint32_t reply) { ManageOutboundMail(reply); }
void ShowAnsiFile(const std::string& path) { ui::ViewAnsiFile(path); }
void ShowAddressBook() { entry::PickAddress(nullptr); }
void AdoptToAddressBook(bool email) { entry::EditAddressEntry(entry::EntryEditMode::FromMessage, email); }
void PgpAddKey() { entry::PgpAddKeys(); }

}  // namespace reader
