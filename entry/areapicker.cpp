#include "entry/areapicker.h"

#include <algorithm>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/entrysession.h"
#include "entry/messageentry.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "packets/opening.h"
#include "platform/endian.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr uint32_t kTagWindow = 4096;
constexpr uint8_t kTagMark = 254;

std::string AreaNumber(model::MailPacket& packet, uint32_t area) {
  const model::AreaRecord* record = packet.GetArea(area);
  return record ? platform::FieldText(record->areaNumber) : std::string();
}

// The area's preferences and both translation tables become those in force.
void UseArea(model::MailPacket& packet, uint32_t area) {
  config::ApplyPreferences(model::PacketState().packetBaseName, packet.GetAreaTag(area).c_str());
  config::LoadTablesFromPreferences();
}

}  // namespace

bool AreaTags::Create(const std::string& path, uint32_t areaCount) {
  Close();
  if (!file_.Open(path, "w+b")) return false;
  areaCount_ = areaCount;
  const std::vector<uint8_t> zeros(kTagWindow, 0);
  for (uint32_t written = 0; written < areaCount;) {
    const uint32_t piece = std::min(kTagWindow, areaCount - written);
    if (!file_.Write(zeros.data(), piece)) {
      Close();
      return false;
    }
    written += piece;
  }
  return file_.Flush();
}

void AreaTags::Close() {
  file_.Close();
  window_.clear();
  windowFirst_ = 0;
  areaCount_ = 0;
}

bool AreaTags::Load(uint32_t area) {
  if (!file_ || area == 0 || area > areaCount_) return false;
  if (windowFirst_ != 0 && area >= windowFirst_ && area < windowFirst_ + window_.size()) return true;
  const uint32_t first = (area - 1) / kTagWindow * kTagWindow + 1;
  window_.assign(std::min(kTagWindow, areaCount_ - first + 1), 0);
  windowFirst_ = first;
  if (!file_.Seek(int64_t(first - 1))) return false;
  file_.Read(window_.data(), window_.size());
  return true;
}

bool AreaTags::IsTagged(uint32_t area) { return Load(area) && window_[area - windowFirst_] == 1; }

void AreaTags::Toggle(uint32_t area) {
  if (!Load(area)) return;
  uint8_t& tag = window_[area - windowFirst_];
  tag = tag == 1 ? 0 : 1;
  if (file_.Seek(int64_t(area - 1))) {
    file_.Write(&tag, 1);
    file_.Flush();
  }
}

std::vector<uint32_t> AreaTags::Tagged() {
  std::vector<uint32_t> areas;
  for (uint32_t area = 1; area <= areaCount_; ++area)
    if (IsTagged(area)) areas.push_back(area);
  return areas;
}

std::string AreaKindName(uint32_t area) {
  const auto& packet = model::CurrentPacket();
  if (const char* common = packet ? packet->CommonAreaKind() : nullptr) return common;
  const uint16_t a = packet && area >= 1 && area <= packet->facts.areaCount ? packet->GetAreaAttributes(area) : 0;
  const bool internet = a & model::kAttrInternet;
  if (a & model::kAttrNetmail) return internet ? "EMail" : "Net";
  if (a & model::kAttrNetworked) return internet ? "News" : "Echo";
  return model::CurrentFormat().localAreaKind;
}

uint32_t AreaBeingRead() {
  const auto& packet = model::CurrentPacket();
  if (!packet) return 0;
  const model::AreaRecord* record = packet->CurrentAreaRecord();
  return record ? packet->FindAreaByNumber(platform::FieldText(record->areaNumber).c_str()) : 0;
}

uint32_t AreaPicker(const std::string& title, uint32_t firstArea, AreaTags* tags, const std::string& bottomLine) {
  const auto& current = model::CurrentPacket();
  if (!current || current->facts.areaCount == 0) return 0;
  model::MailPacket& packet = *current;
  const uint32_t count = packet.facts.areaCount;

  // The title column's width for the screen's.
  auto titleWidth = [] { return std::min(ui::Screen().columns - 36, 60); };
  ui::ScreenGuard screen;
  screen.Draw([&] {
    const int columns = ui::Screen().columns, rows = ui::Screen().rows;
    ui::OpenWindow(3, 3, columns - 2, rows - 1, GetColour(ColourEntry::AreaPickFrame),
                   GetColour(ColourEntry::AreaPickTitle), title.c_str());
    ui::PutText(5, 4, config::GetLanguageText(99), GetColour(ColourEntry::AreaPickHeading));
    ui::PutText(titleWidth() + 18, 4, config::GetLanguageText(100), GetColour(ColourEntry::AreaPickHeading));
    ui::DrawSeparator(3, columns - 2, 5, GetColour(ColourEntry::AreaPickFrame));
    if (!bottomLine.empty())
      PutFrameText(3, columns - 2, rows - 1, " " + bottomLine + " ", GetColour(ColourEntry::AreaPickTitle));
  });

  ui::PickList list;
  list.left = 4;
  list.firstRow = 6;
  list.layout = [](ui::PickList& l) {
    l.right = ui::Screen().columns - 3;
    l.lastRow = ui::Screen().rows - 2;
  };
  list.layout(list);
  list.count = &count;
  list.barAttr = GetColour(ColourEntry::AreaPickBar);
  list.normalAttr = GetColour(ColourEntry::AreaPickNumber);
  // The first area shown is the one asked for, as far as the list can be kept full.
  const int visible = list.lastRow - list.firstRow + 1;
  const int first = int(std::clamp<uint32_t>(firstArea, 1, count));
  list.top = std::max(0, std::min(first - 1, int(count) - visible));
  list.bar = first - list.top;

  list.drawItem = [&](int row, int item) {
    const int columns = ui::Screen().columns, w = titleWidth();
    ui::ClearBox(4, row, columns - 3, row, GetColour(ColourEntry::AreaPickNumber));
    if (item < 1 || uint32_t(item) > count) return;
    const uint32_t area = uint32_t(item);
    if (tags && tags->IsTagged(area)) ui::PutChar(4, row, kTagMark, GetColour(ColourEntry::AreaPickSelected));
    const std::string number = AreaNumber(packet, area);
    ui::PutText(10 - int(number.size()), row, number, GetColour(ColourEntry::AreaPickNumber));
    ui::PutText(11, row, AreaKindName(area), GetColour(ColourEntry::AreaPickType));
    std::string areaTitle = packet.GetAreaTitle(area);
    config::TranslateString(areaTitle, config::InboundTable());
    if (w < 60 && areaTitle.size() > size_t(std::max(w, 0))) areaTitle.resize(size_t(std::max(w, 0)));
    ui::PutText(17, row, areaTitle, GetColour(ColourEntry::AreaPickText));
    std::string tag = packet.GetAreaTag(area);
    config::TranslateString(tag, config::InboundTable());
    const int tagRoom = columns - 65;
    if (tagRoom < 80 && tag.size() > size_t(std::max(tagRoom, 0))) tag.resize(size_t(std::max(tagRoom, 0)));
    ui::PutText(w + 18, row, tag, GetColour(ColourEntry::AreaPickTag));
  };
  if (tags)
    ui::AddPickListKey(
        ' ', 0,
        [tags](ui::PickList& l) {
          tags->Toggle(uint32_t(l.bar + l.top));
          return 0;
        },
        list);
  return ui::RunPickList(list);
}

void PickNewMessageArea(bool repeat) {
  const auto& current = model::CurrentPacket();
  if (!current) return;
  model::MailPacket& packet = *current;
  const uint32_t reading = AreaBeingRead();
  ReplyInAnotherArea() = false;

  ui::ScreenGuard screen;
  uint32_t shown = 1;
  for (;;) {
    const uint32_t area = AreaPicker(config::GetLanguageText(21), shown);
    if (area == 0) break;
    shown = area;
    packet.SelectArea(AreaNumber(packet, area).c_str());
    UseArea(packet, area);
    if (!packets::EnsureRepliesLoaded()) break;

    const uint16_t a = packet.GetAreaAttributes(area);
    EntryRequest request;
    request.areaTag = packet.GetAreaTag(area);
    // A newsgroup takes its messages to the group, which its title names.
    const bool newsgroup = (a & model::kAttrInternet) && !(a & model::kAttrNetmail);
    request.to = newsgroup ? packet.GetAreaTitle(area) : "All";
    request.isPrivate = (a & model::kAttrPrivateOnly) != 0;
    EnterMessage(request);
    if (!repeat) break;
  }
  if (reading != 0) {
    packet.SelectArea(AreaNumber(packet, reading).c_str());
    UseArea(packet, reading);
  }
}

bool PickOtherArea(std::string& areaTag) {
  const auto& current = model::CurrentPacket();
  if (!current) return false;
  model::MailPacket& packet = *current;
  const uint32_t reading = AreaBeingRead();
  const uint32_t area = AreaPicker(config::GetLanguageText(21), reading ? reading : 1);
  if (area == 0) return false;
  areaTag = packet.GetAreaTag(area);
  config::ApplyPreferences(model::PacketState().packetBaseName, areaTag.c_str());
  config::LoadTranslationTable(config::kTableOutbound, config::OutboundTable(),
                              platform::FieldText(config::Preferences().outboundTable));
  ReplyInAnotherArea() = area != reading;
  return true;
}

bool PickCrosspostAreas(AreaTags& tags) {
  const auto& current = model::CurrentPacket();
  if (!current) return false;
  const std::string path = platform::FieldText(config::Cfg().workDir) + "ATAGGED.DAT";
  if (!tags.Create(path, current->facts.areaCount)) StopProgram("Error creating file '" + path + "'\n");
  const uint32_t chosen = AreaPicker("Crosspost; which area(s)", 1, &tags, config::GetLanguageText(157));
  if (chosen == 0) {
    tags.Close();
    return false;
  }
  return true;
}

}  // namespace entry
