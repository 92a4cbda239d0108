#include "reader/sorting.h"

#include <algorithm>
#include <numeric>
#include <string_view>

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
  // Each field is fetched once, as SortableField makes it, into one buffer of keys; comparing then costs
  // no packet access and no string of its own.
  const config::TranslationTable& inbound = config::InboundTable();
  std::string keys;
  keys.reserve(order.size() * 16);
  std::vector<uint32_t> starts(order.size() + 1);
  for (size_t i = 0; i < order.size(); ++i) {
    starts[i] = uint32_t(keys.size());
    const char* field = nullptr;
    switch (sortKey) {
      case kBySubject: field = packet.GetMessageSubject(order[i]); break;
      case kBySender: field = packet.GetMessageFrom(order[i]); break;
      default: field = packet.GetMessageTo(order[i]); break;
    }
    for (; field && *field; ++field) {
      char c = char(inbound.map[uint8_t(*field)]);
      keys += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
  }
  starts[order.size()] = uint32_t(keys.size());
  // Sorted as items that carry the first sixteen bytes of their key as two numbers, so that most
  // comparisons never look at the keys themselves.
  constexpr uint32_t kPrefix = 16;
  struct Item {
    uint64_t high, low;
    uint32_t key;  // index into starts
    uint32_t message;
  };
  std::vector<Item> items(order.size());
  for (uint32_t i = 0; i < order.size(); ++i) {
    uint64_t part[2] = {0, 0};
    for (uint32_t k = 0; k < kPrefix; ++k) {
      const uint32_t at = starts[i] + k;
      part[k / 8] = (part[k / 8] << 8) | (at < starts[i + 1] ? uint8_t(keys[at]) : 0u);
    }
    items[i] = {part[0], part[1], i, order[i]};
  }
  auto tail = [&](uint32_t i) {
    const uint32_t from = std::min(starts[i] + kPrefix, starts[i + 1]);
    return std::string_view(keys.data() + from, starts[i + 1] - from);
  };
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    const int c = tail(a.key).compare(tail(b.key));
    return c != 0 ? c < 0 : a.message < b.message;
  });
  for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].message;
}

}  // namespace reader
