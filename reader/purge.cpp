#include "reader/purge.h"

#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "ui/dialogs.h"

namespace reader {

bool PurgeDeleted() {
  model::MailPacket* packet = model::CurrentPacket().get();
  const auto purge = model::CurrentFormat().purgeDeleted;
  if (!packet || !purge) {
    ui::ErrorBox("Currently supported only with Blue Wave packets");
    return false;
  }
  // Headers held for the reader would answer for messages that are no longer there.
  model::HeaderTableState& table = model::HeaderTable();
  const bool tableWasValid = table.valid;
  table.valid = false;
  const bool removed = purge(*packet);
  if (removed)
    table = model::HeaderTableState{};
  else
    table.valid = tableWasValid;
  return removed;
}

}  // namespace reader
