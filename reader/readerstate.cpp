#include "reader/readerstate.h"

#include "model/mailpacket.h"
#include "platform/endian.h"
#include "reader/indexfile.h"

namespace reader {

std::string AreaNumberOf(uint32_t area) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || area == 0 || area > packet->facts.areaCount) return {};
  const model::AreaRecord* record = packet->GetArea(area);
  return record ? platform::FieldText(record->areaNumber) : std::string();
}

uint32_t SelectPosition(uint32_t position, uint32_t* area) {
  ReaderState& r = Reader();
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || position == 0 || position > r.count || position > r.order.size()) return 0;
  const uint32_t entry = r.order[position - 1];
  if (!r.IsIndexView()) {
    if (area) *area = uint32_t(r.view);
    packet->SelectMessage(entry);
    return entry;
  }
  const std::optional<IndexRecord> record = ReadIndexRecord(entry);
  if (!record) return 0;
  const std::string number = AreaNumberOf(record->area);
  if (number.empty() || !packet->SelectArea(number.c_str())) return 0;
  model::CurrentHeader() = record->header;
  if (area) *area = record->area;
  return record->message;
}

}  // namespace reader
