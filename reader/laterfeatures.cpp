#include "reader/laterfeatures.h"

#include "config/language.h"
#include "entry/areapicker.h"
#include "entry/messageentry.h"
#include "model/mailpacket.h"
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

// Comes with the search; until then the key says so and nothing matches.
bool KeywordSearch(uint32_t, ReaderView, uint32_t) {
  ui::LaterFeatureNotice("The keyword search");
  return false;
}
// Without a search there are no hits to mark.
void HighlightHits(int x, int y, std::string_view text, uint8_t attr, char) { ui::PutText(x, y, text, attr); }

// Each of these keys says that its function comes later, until the function is in the program.
void OpenOutboundMail(uint32_t) { ui::LaterFeatureNotice("The outbound mail manager"); }
void ShowAnsiFile(const std::string& path) { ui::ViewAnsiFile(path); }
void ShowAddressBook() { ui::LaterFeatureNotice("The address book"); }
void AdoptToAddressBook(bool) { ui::LaterFeatureNotice("The address book"); }
void PgpAddKey() { ui::LaterFeatureNotice("PGP"); }

}  // namespace reader
