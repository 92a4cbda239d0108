#include "reader/marks.h"

#include <memory>
#include <utility>

#include "config/colours.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/screen.h"

namespace reader {
namespace {

// A flag or mark as the reader's header shows it.
struct HeaderBit {
  uint16_t bit;
  const char* name;
  int x, y;
};

constexpr HeaderBit kReadBit{model::kMsgRead, "Read", 53, 2};
constexpr HeaderBit kRepliedBit{model::kMsgReplied, "Replied", 58, 2};
constexpr HeaderBit kSavedBit{model::kMsgSaved, "Saved", 66, 2};
constexpr HeaderBit kPrintedBit{model::kMsgPrinted, "Printed", 72, 2};
constexpr HeaderBit kReplyMarkBit{model::kMarkReply, "Reply", 59, 4};
constexpr HeaderBit kSaveMarkBit{model::kMarkSave, "Save", 65, 4};
constexpr HeaderBit kPrintMarkBit{model::kMarkPrint, "Print", 70, 4};
constexpr HeaderBit kDelMarkBit{model::kMarkDelete, "Del", 76, 4};

constexpr uint8_t kCtrlP = 16, kCtrlR = 18, kCtrlS = 19;

void ToggleHeaderBit(const HeaderBit& b, uint32_t message, uint16_t& flagWord) {
  // The colour follows the state the bit is about to take.
  const bool wasSet = flagWord & b.bit;
  const bool mark = b.bit > 0xFF;
  using config::ColourEntry;
  const ColourEntry entry = mark ? (wasSet ? ColourEntry::ReaderMarkClear : ColourEntry::ReaderMarkSet)
                                 : (wasSet ? ColourEntry::ReaderFlagClear : ColourEntry::ReaderFlagSet);
  flagWord ^= b.bit;
  if (auto& packet = model::CurrentPacket()) packet->SetMessageFlags(message, flagWord);
  // The templates show the shown message's word; keep them in step for a save that follows.
  entry::Templates().flagWord = flagWord;
  ui::PutText(b.x, b.y, b.name, config::GetColour(entry));
}

uint16_t ToggleListBit(uint32_t message, uint16_t bit) {
  auto& packet = model::CurrentPacket();
  if (!packet) return 0;
  const uint16_t word = packet->GetMessageFlags(message) ^ bit;
  packet->SetMessageFlags(message, word);
  return word;
}

}  // namespace

void ToggleRead(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kReadBit, message, flagWord); }
void ToggleReplied(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kRepliedBit, message, flagWord); }
void ToggleSaved(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kSavedBit, message, flagWord); }
void TogglePrinted(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kPrintedBit, message, flagWord); }
void ToggleReplyMark(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kReplyMarkBit, message, flagWord); }
void ToggleSaveMark(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kSaveMarkBit, message, flagWord); }
void TogglePrintMark(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kPrintMarkBit, message, flagWord); }
void ToggleDelMark(uint32_t message, uint16_t& flagWord) { ToggleHeaderBit(kDelMarkBit, message, flagWord); }

bool RunToggleCommand(int command, uint32_t message, uint16_t& flagWord) {
  using ui::ReaderCommand;
  const HeaderBit* b = nullptr;
  switch (ReaderCommand(command)) {
    case ReaderCommand::ToggleReplyMark:
      b = &kReplyMarkBit;
      break;
    case ReaderCommand::ToggleSaveMark:
      b = &kSaveMarkBit;
      break;
    case ReaderCommand::TogglePrintMark:
      b = &kPrintMarkBit;
      break;
    case ReaderCommand::ToggleDelMark:
      b = &kDelMarkBit;
      break;
    case ReaderCommand::ToggleReadFlag:
      b = &kReadBit;
      break;
    case ReaderCommand::ToggleRepliedFlag:
      b = &kRepliedBit;
      break;
    case ReaderCommand::ToggleSavedFlag:
      b = &kSavedBit;
      break;
    case ReaderCommand::TogglePrintedFlag:
      b = &kPrintedBit;
      break;
    default:
      return false;
  }
  ToggleHeaderBit(*b, message, flagWord);
  return true;
}

uint16_t ToggleListFlag(uint32_t message, uint8_t bit) { return ToggleListBit(message, bit); }
uint16_t ToggleListMark(uint32_t message, uint8_t bit) { return ToggleListBit(message, uint16_t(bit << 8)); }

void AddListToggleKeys(ui::PickList& list, std::function<uint32_t(uint32_t position)> selectMessage) {
  struct ListKey {
    uint8_t character, scanCode;
    bool mark;
    uint8_t bit;
    const char* help;
  };
  static constexpr ListKey kKeys[] = {
      {'*', 0, false, uint8_t(model::kMsgRead), "Toggle the Read flag"},
      {'~', 0, false, uint8_t(model::kMsgReplied), "Toggle the Replied flag"},
      {kCtrlR, 0, true, uint8_t(model::kMarkReply >> 8), "Toggle the Reply mark"},
      {kCtrlS, 0, true, uint8_t(model::kMarkSave >> 8), "Toggle the Save mark"},
      {kCtrlP, 0, true, uint8_t(model::kMarkPrint >> 8), "Toggle the Print mark"},
      {0, ui::scan::Delete, true, uint8_t(model::kMarkDelete >> 8), "Toggle the Del mark"},
  };
  auto select = std::make_shared<std::function<uint32_t(uint32_t)>>(std::move(selectMessage));
  for (const ListKey& key : kKeys) {
    ui::AddPickListKey(
        key.character, key.scanCode,
        [select, key](ui::PickList& l) {
          const uint32_t message = *select ? (*select)(uint32_t(l.bar + l.top)) : 0;
          if (message == 0) return 0;
          if (key.mark)
            ToggleListMark(message, key.bit);
          else
            ToggleListFlag(message, key.bit);
          // The list draws the row again and puts the bar back on it.
          return 0;
        },
        list, key.help);
  }
}

}  // namespace reader
