/*
 * Puts message numbers into reading order by the text of one header field. SortMessages gets each
 * key from SortableField, which takes the raw value from MessageField, passes it through the
 * inbound table and upper-cases a to z, so ASCII letter case does not affect the order.
 */
#include "reader/sorting.h"

#include <algorithm>
#include <numeric>

#include "config/translation.h"
#include "model/mailpacket.h"

namespace reader {

std::string MessageField(model::MailPacket& packet, uint32_t n, int sortKey) {
  const char* field = nullptr;
  switch (sortKey) {
    case kBySubject: field = packet.GetMessageSubject(n); break;
    case kBySender: field = packet.GetMessageFrom(n); break;
    case kByAddressee: field = packet.GetMessageTo(n); break;
    default: break;
  }
  return field ? std::string(field) : std::string();
}

std::string SortableField(model::MailPacket& packet, uint32_t n, int sortKey) {
  std::string field = MessageField(packet, n, sortKey);
  config::TranslateString(field, config::InboundTable());
  for (char& c : field)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return field;
}

void SortMessages(model::MailPacket& packet, std::vector<uint32_t>& order, int sortKey) {
  if (sortKey < kBySubject || sortKey > kByAddressee || order.size() < 2) return;
  // Each field is fetched once; comparing then costs no packet access.
  std::vector<std::string> fields(order.size());
  for (size_t i = 0; i < order.size(); ++i) fields[i] = SortableField(packet, order[i], sortKey);
  // Positions are sorted instead of the message numbers, because fields[i] belongs to the original
  // order[i]. Order {9, 2, 5} with fields B, A, B gives index {1, 2, 0} and so {2, 5, 9}.
  std::vector<uint32_t> index(order.size());
  std::iota(index.begin(), index.end(), 0u);
  std::sort(index.begin(), index.end(), [&](uint32_t a, uint32_t b) {
    const int c = fields[a].compare(fields[b]);
    return c != 0 ? c < 0 : order[a] < order[b];
  });
  std::vector<uint32_t> sorted(order.size());
  for (size_t i = 0; i < index.size(); ++i) sorted[i] = order[index[i]];
  order.swap(sorted);
}

}  // namespace reader
