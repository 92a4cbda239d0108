// Texts, records and flag words of a Blue Wave packet lie area after area in one order, so the purge walks
// the areas once and keeps two running totals: the messages removed so far (by which every later area's
// first message and record offset move down) and the text bytes removed so far (by which every later text
// offset moves down).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "formats/bluewave/bluewave.h"
#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/records.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "platform/endian.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace formats {
namespace {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

constexpr size_t kMessageRecordLengthField = offsetof(bluewave::InfHeader, messageRecordLength);

class Purge {
 public:
  explicit Purge(BlueWavePacket& packet)
      : packet_(packet),
        recordLength_(std::max<uint32_t>(platform::GetU16(packet.facts.packetInfo + kMessageRecordLengthField),
                                         bluewave::kFtiRecordSize)) {}

  // True when anything was removed.
  bool Run() {
    ui::ScreenGuard guard;
    const int columns = ui::Screen().columns;
    const int w = config::LongestText(85, 87) / 2;
    left_ = columns / 2 - w - 4;
    right_ = columns / 2 + w + 4;
    ui::OpenWindow(left_, 6, right_, 11, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                   GetLanguageText(310));

    const uint32_t areas = packet_.facts.areaCount;
    int shownPercent = -1;
    for (uint32_t area = 1; area <= areas; ++area) {
      const int percent = int(uint64_t(area) * 100 / areas);
      if (percent != shownPercent) {
        shownPercent = percent;
        ShowLine(8, config::FormatLanguageText(311, percent), GetColour(ColourEntry::DialogHotText));
      }
      PurgeArea(platform::FieldText(packet_.GetArea(area)->areaNumber));
    }
    packet_.IndexRecordsRemoved(deletedIndexRecords_);
    // The next selection must read the changed index afresh.
    packet_.selection.currentIndex = 0;
    return removedMessages_ > 0;
  }

 private:
  void ShowLine(int y, const std::string& text, uint8_t attr) const {
    ui::ClearBox(left_ + 1, y, right_ - 1, y, GetColour(ColourEntry::DialogFrame));
    ui::PutCentred(y, text, attr);
  }

  // The message's record as it stands in the .fti (the header's copy has its text length cut to what is
  // left of the .dat, which no longer holds for texts behind removed ones).
  const bluewave::FtiRecord* RawRecord(uint32_t n) const {
    if (n < packet_.recordCacheFirst || n > packet_.recordCacheLast) return nullptr;
    const size_t slot = n - packet_.recordCacheFirst;
    return slot < packet_.recordCache.size() ? &packet_.recordCache[slot] : nullptr;
  }

  // Message n (its current number) goes with its text, record and flag word.
  void RemoveOne(uint32_t n) {
    packet_.SelectMessage(n);
    model::MessageHeader& header = model::CurrentHeader();
    uint32_t offset = header.textOffset, length = header.textLength;
    if (const bluewave::FtiRecord* record = RawRecord(n)) {
      offset = record->textOffset;
      length = int32_t(uint32_t(record->textLength)) < 0 ? 0 : uint32_t(record->textLength);
    }
    if (int32_t(offset) < 0 || offset < removedBytes_) {
      length = 0;  // a text that is not where the order says cannot be taken out safely
    } else {
      offset -= removedBytes_;
    }
    header.textOffset = offset;
    header.textLength = length;
    packet_.selection.textOffset = offset;
    packet_.selection.textLength = length;
    removedBytes_ += length;
    packet_.RemoveMessage(n);
    packet_.RemoveMessageFlags(n);
  }

  // Message n stays; its text moved down by the bytes removed before it.
  void MoveTextPointer(uint32_t n) {
    packet_.SelectMessage(n);
    model::MessageHeader& header = model::CurrentHeader();
    uint32_t offset = header.textOffset;
    if (const bluewave::FtiRecord* record = RawRecord(n)) offset = record->textOffset;
    if (int32_t(offset) < 0 || offset < removedBytes_) return;
    header.textOffset = offset - removedBytes_;
    packet_.StoreTextPointer(n);
  }

  void PurgeArea(const std::string& number) {
    if (packet_.FindAreaIndex(number.c_str()) == 0) return;
    packet_.selection.currentIndex = 0;  // firstMessage is taken from the index record, whatever was selected
    if (!packet_.SelectArea(number.c_str())) return;
    const uint32_t count = packet_.GetMessageCount(number.c_str());
    // Flag words and records are numbered across the packet; those removed before this area are gone.
    packet_.selection.firstMessage -= std::min(packet_.selection.firstMessage, removedMessages_);

    uint32_t removedHere = 0, personalHere = 0;
    for (uint32_t k = 1; k <= count; ++k) {
      const uint32_t n = k - removedHere;
      const uint16_t flags = packet_.GetMessageFlags(n);
      if (flags & model::kMarkDelete) {
        RemoveOne(n);
        ++removedHere;
        if (flags & model::kMsgPersonal) ++personalHere;
        ShowLine(9, config::FormatLanguageText(312, unsigned(removedMessages_ + removedHere)),
                 GetColour(ColourEntry::DialogText));
      } else if (removedBytes_ > 0) {
        MoveTextPointer(n);
      }
    }

    if (removedMessages_ + removedHere > 0) {
      const uint32_t position = packet_.FindAreaIndex(number.c_str());
      if (const model::AreaIndexRecord* found = packet_.GetIndexRecord(position)) {
        model::AreaIndexRecord record = *found;
        if (removedHere > 0 && removedHere >= count) {
          packet_.DeleteIndexRecord(position);
          ++deletedIndexRecords_;
        } else {
          record.messageCount = uint16_t(count - removedHere);
          record.personalCount = uint16_t(record.personalCount - std::min<uint32_t>(record.personalCount, personalHere));
          const uint32_t moved = removedMessages_ * recordLength_;
          record.firstMessageRef = uint32_t(record.firstMessageRef) - std::min<uint32_t>(record.firstMessageRef, moved);
          packet_.RewriteIndexRecord(position, record);
        }
      }
    }
    removedMessages_ += removedHere;
  }

  BlueWavePacket& packet_;
  const uint32_t recordLength_;  // distance between .fti records
  int left_ = 0, right_ = 0;
  uint32_t removedMessages_ = 0;
  uint32_t removedBytes_ = 0;
  uint32_t deletedIndexRecords_ = 0;
};

}  // namespace

bool PurgeDeletedMessages(model::MailPacket& packet) {
  auto* blueWave = dynamic_cast<BlueWavePacket*>(&packet);
  return blueWave && Purge(*blueWave).Run();
}

}  // namespace formats
