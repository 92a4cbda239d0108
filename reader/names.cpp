#include "reader/names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"

namespace reader {

namespace {

bool StartsAWord(uint8_t previous) {
  return std::strchr(" ',-.:;_", previous) != nullptr && previous != 0;
}

uint8_t Lowered(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return uint8_t(c - 'A' + 'a');
  switch (c) {
    case 142: return 132;  // A umlaut
    case 153: return 148;  // O umlaut
    case 143: return 134;  // A ring
    default: return c;
  }
}

// The number after the first "." of text, 0 when there is none.
uint32_t PointAfterDot(std::string_view text) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return 0;
  uint32_t value = 0;
  for (size_t i = dot + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + uint32_t(text[i] - '0');
  return value;
}

}  // namespace

std::string QwkMixedCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 1; i < out.size(); ++i)
    if (!StartsAWord(uint8_t(out[i - 1]))) out[i] = char(Lowered(uint8_t(out[i])));
  return out;
}

uint32_t SenderPoint(const model::MailPacket& packet) {
  const model::MessageText& m = packet.message;
  if (m.originPoint != 0) return m.originPoint;
  const std::string_view intl(m.intlLine, strnlen(m.intlLine, sizeof m.intlLine));
  if (!intl.empty()) {
    const size_t blank = intl.find(' ');
    if (blank != std::string_view::npos)
      if (uint32_t point = PointAfterDot(intl.substr(blank + 1))) return point;
  }
  std::string_view id(m.replyId, strnlen(m.replyId, sizeof m.replyId));
  return PointAfterDot(id.substr(0, id.find(' ')));
}

std::string SenderAddressSuffix(model::MailPacket& packet, uint32_t area, const model::MessageHeader& h) {
  if (!model::CurrentFormat().senderAddress || area == 0 || area > packet.facts.areaCount) return {};
  const uint16_t attributes = packet.GetAreaAttributes(area);
  if ((attributes & model::kAttrNetworked) == 0 || (attributes & model::kAttrNetmail) == 0 ||
      (attributes & model::kAttrInternet) != 0)
    return {};
  char text[64];
  std::snprintf(text, sizeof text, ", %u:%u/%u.%u", unsigned(h.origZone), unsigned(h.origNet),
                unsigned(h.origNode), unsigned(SenderPoint(packet)));
  return text;
}

std::string ShownName(std::string_view name) {
  std::string out(name);
  config::TranslateHeaderField(out);
  if (model::CurrentFormat().upperCaseNames) out = QwkMixedCase(out);
  return out;
}

}  // namespace reader
