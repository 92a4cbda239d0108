#include "reader/threads.h"

#include "model/mailpacket.h"
#include "reader/readerstate.h"
#include "reader/sorting.h"

namespace reader {

namespace {

// The message number of a position in an area view (threads only exist where the view was sorted).
uint32_t MessageAt(uint32_t position) {
  const ReaderState& r = Reader();
  return position >= 1 && position <= r.order.size() ? r.order[position - 1] : 0;
}

}  // namespace

uint32_t NextThreadPosition(uint32_t current, uint32_t count, const PositionField& field) {
  const std::string here = field(current);
  for (uint32_t p = current + 1; p <= count; ++p)
    if (field(p) != here) return p;
  return 0;
}

uint32_t PreviousThreadPosition(uint32_t current, const PositionField& field) {
  const std::string here = field(current);
  for (uint32_t p = current > 0 ? current - 1 : 0; p >= 2; --p)
    if (field(p) != here) return p;
  return 1;
}

std::string ReaderThreadField(uint32_t position, int sortKey) {
  model::MailPacket* packet = model::CurrentPacket().get();
  return packet ? SortableField(*packet, MessageAt(position), sortKey) : std::string();
}

std::string TitleScanThreadField(uint32_t position, int sortKey) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return {};
  std::string field = MessageField(*packet, MessageAt(position), sortKey);
  if (sortKey == kBySubject)
    for (char& c : field)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return field;
}

}  // namespace reader
