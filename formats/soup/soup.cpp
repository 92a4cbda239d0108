#include "formats/soup/soup.h"

#include "model/records.h"

namespace formats::soup {

namespace {
constexpr size_t kFormatLetter = 20;  // in the area tag
}

bool MessagesStartWithSeparator(model::MailPacket& packet) {
  const model::AreaRecord* area = packet.CurrentAreaRecord();
  const char format = area ? area->areaTag[kFormatLetter] : 0;
  return format == 'u' || format == 'm';
}

}  // namespace formats::soup
