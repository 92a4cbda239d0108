// The area table, read through a window of at most 32 records, and the lookups over it.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "model/mailpacket.h"

namespace model {

using platform::FieldText;

namespace {

constexpr uint32_t kAreaWindow = 32;

// What GetArea hands out for an area that cannot be read: every field empty.
const AreaRecord kNoArea{};

}  // namespace

void MailPacket::SetAreaLayout(uint32_t headerLength, uint32_t recordLength) {
  areas_.headerLength = headerLength;
  areas_.recordLength = recordLength;
  areas_.first = 1;
  areas_.last = 0;
}

void MailPacket::StartAreaWindow() {
  areas_.first = 1;
  areas_.last = 0;
  areas_.size = std::min(facts.areaCount, kAreaWindow);
  areas_.cache.assign(areas_.size, AreaRecord{});
}

void MailPacket::FetchArea(uint32_t area) {
  if (area >= areas_.first && area <= areas_.last) return;
  if (area == 0 || area > facts.areaCount || !areas_.file) return;
  uint32_t size = areas_.size ? areas_.size : std::min(facts.areaCount, kAreaWindow);
  size = std::min(size, facts.areaCount - area + 1);
  if (areas_.cache.size() < size) areas_.cache.resize(size);

  const uint32_t recordLength = std::max<uint32_t>(areas_.recordLength, sizeof(AreaRecord));
  uint32_t read = 0;
  uint8_t bytes[sizeof(AreaRecord)];
  for (; read < size; ++read) {
    const int64_t offset = int64_t(areas_.headerLength) + int64_t(area - 1 + read) * recordLength;
    if (!areas_.file.Seek(offset) || !areas_.file.ReadExact(bytes, sizeof bytes)) break;
    platform::RecordFromBytes(areas_.cache[read], bytes);
  }
  if (read == 0) return;  // nothing there: the old contents stay
  areas_.first = area;
  areas_.last = area + read - 1;
}

const AreaRecord* MailPacket::GetArea(uint32_t area) {
  FetchArea(area);
  if (area < areas_.first || area > areas_.last || area - areas_.first >= areas_.cache.size()) return &kNoArea;
  return &areas_.cache[area - areas_.first];
}

bool MailPacket::IsAreaActive(uint32_t area) { return (GetArea(area)->areaFlags & kAreaActive) != 0; }

std::string MailPacket::GetAreaTitle(uint32_t area) { return FieldText(GetArea(area)->areaTitle); }

std::string MailPacket::GetAreaTag(uint32_t area) { return FieldText(GetArea(area)->areaTag); }

uint32_t MailPacket::FindAreaByTitle(const char* title) {
  if (!title) return 0;
  const std::string_view wanted(title);
  for (uint32_t area = 1; area <= facts.areaCount; ++area)
    if (FieldText(GetArea(area)->areaTitle) == wanted) return area;
  return 0;
}

uint32_t MailPacket::FindAreaByTag(const char* tag) {
  if (!tag) return 0;
  const std::string_view wanted(tag);
  for (uint32_t area = 1; area <= facts.areaCount; ++area)
    if (FieldText(GetArea(area)->areaTag) == wanted) return area;
  return 0;
}

uint32_t MailPacket::FindAreaByNumber(const char* areaNumber) {
  if (!areaNumber) return 0;
  const std::string_view wanted(areaNumber);
  for (uint32_t area = 1; area <= facts.areaCount; ++area)
    if (FieldText(GetArea(area)->areaNumber) == wanted) return area;
  return 0;
}

const AreaRecord* MailPacket::CurrentAreaRecord() {
  const AreaIndexRecord* record = GetIndexRecord(selection.currentIndex);
  if (!record) return nullptr;
  const std::string number = FieldText(record->areaNumber);
  // Most formats keep the areas in index order, so the area of the same position is tried first.
  if (selection.currentIndex <= facts.areaCount && FieldText(GetArea(selection.currentIndex)->areaNumber) == number)
    return GetArea(selection.currentIndex);
  const uint32_t area = FindAreaByNumber(number.c_str());
  return area ? GetArea(area) : nullptr;
}

uint16_t MailPacket::GetAreaAttributes(uint32_t area) {
  const AreaRecord* record = GetArea(area);
  const uint16_t flags = record->areaFlags;
  uint16_t attributes = 0;
  if (flags & kAreaAlias) attributes |= kAttrAlias;
  if (flags & kAreaAnyName) attributes |= kAttrAnyName;
  if (flags & kAreaNetworked) attributes |= kAttrNetworked;
  if (flags & kAreaNetmail) attributes |= kAttrNetmail;
  if (flags & kAreaNoPrivate) attributes |= kAttrNoPrivate;
  if (flags & kAreaNoPublic) attributes |= kAttrPrivateOnly;
  if (!(flags & kAreaPostAllowed)) attributes |= kAttrReadOnly;
  if (flags & kAreaNoTaglines) attributes |= kAttrNoTaglines;
  if (record->networkType == 1) attributes |= kAttrInternet;
  return attributes;
}

}  // namespace model
