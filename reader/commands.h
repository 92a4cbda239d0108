// The reader's 51 commands as one table: readmsg.kbd binds keys to their numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "reader/readerloop.h"
#include "ui/keybindings.h"

namespace model {
class MailPacket;
}

namespace reader {

struct ReaderCommandRow {
  ui::ReaderCommand number;
  ReaderAction (*handler)();
};
// In number order: row n - 1 is command n.
const std::array<ReaderCommandRow, ui::kReaderCommandCount>& ReaderCommands();

// Runs command 1..51; any other number does nothing.
ReaderAction RunReaderCommand(int number);

// Commands kept in files of their own.
ReaderAction ReplyCommand(ui::ReaderCommand command);
// The newsgroups a follow-up to the shown article goes to.
std::string FollowUpGroups(model::MailPacket& packet, uint32_t area);
ReaderAction StealTagline(bool edit);

}  // namespace reader
