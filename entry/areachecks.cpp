// What the area written in allows (found or not, private or public only, read-only, alias) and where a
// message goes by default.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "entry/entrysession.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;

namespace {

// What an area that is not in the packet is taken to allow.
constexpr uint16_t kUnknownSoupArea = model::kAttrInternet | model::kAttrNoPrivate | model::kAttrNetworked;
constexpr uint16_t kUnknownArea = model::kAttrAnyName | model::kAttrNetworked | model::kAttrNetmail;

void WarnAreaNotFound(const std::string& tag) {
  ui::ScreenGuard screen;
  const int c = ui::Screen().columns / 2;
  ui::OpenWindow(c - 22, 9, c + 22, 15, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                 nullptr);
  ui::PutCentred(10, "Warning! Area not found!", GetColour(ColourEntry::ErrorText));
  ui::PutCentred(11, tag.substr(0, 40), GetColour(ColourEntry::ErrorHotText));
  ui::PutCentred(12, "Using all area flags.", GetColour(ColourEntry::ErrorText));
  ui::PutCentred(14, "Press any key to continue", GetColour(ColourEntry::ErrorHotText));
  ui::ReadFullKey();
}

// The number after the first "." of text, 0 when there is none.
uint32_t PointAfterDot(std::string_view text) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return 0;
  uint32_t point = 0;
  for (size_t i = dot + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    point = point * 10 + uint32_t(text[i] - '0');
  return point;
}

// The point the reader shows for the sender: the packet's origin point, else the one of the sender's
// address on the INTL line, else the one in the message id.
uint16_t SenderPoint(const model::MailPacket& packet) {
  if (packet.message.originPoint != 0) return uint16_t(packet.message.originPoint);
  const std::string intl = platform::FieldText(packet.message.intlLine);
  if (!intl.empty()) {
    const size_t blank = intl.find(' ');
    if (blank != std::string::npos)
      if (const uint32_t point = PointAfterDot(std::string_view(intl).substr(blank + 1))) return uint16_t(point);
  }
  const std::string id = platform::FieldText(packet.message.replyId);
  return uint16_t(PointAfterDot(std::string_view(id).substr(0, id.find(' '))));
}

// The address of an origin line: after its last "(", from its last blank on, up to an "@".
void OriginAddress(const std::string& line, model::ReplyHeader& h) {
  std::string text = line;
  if (const size_t open = text.rfind('('); open != std::string::npos) text = text.substr(open + 1);
  if (const size_t blank = text.rfind(' '); blank != std::string::npos) text = text.substr(blank);
  if (const size_t at = text.find('@'); at != std::string::npos) text.resize(at);
  platform::ParseAddress(text, h.destZone, h.destNet, h.destNode, h.destPoint);
}

bool ReadingNetmailArea(model::MailPacket& packet) {
  const model::AreaRecord* record = packet.CurrentAreaRecord();
  if (!record) return false;
  const uint32_t area = packet.FindAreaByNumber(platform::FieldText(record->areaNumber).c_str());
  return area != 0 && (packet.GetAreaAttributes(area) & model::kAttrNetmail);
}

}  // namespace

void ShowBriefly(const std::string& text) { ui::InfoNotice(text, 2); }

bool CheckArea(EntrySession& s) {
  model::MailPacket& packet = s.packet;
  s.area = packet.FindAreaByTag(s.areaTag.c_str());
  if (s.area != 0) {
    s.attributes = packet.GetAreaAttributes(s.area);
  } else if (model::CurrentFormat().internetAreas) {
    s.attributes = kUnknownSoupArea;
  } else {
    WarnAreaNotFound(s.areaTag);
    s.attributes = kUnknownArea;
  }

  s.privateFixed = false;
  if (s.attributes & model::kAttrNoPrivate) {
    s.isPrivate = false;
    s.privateFixed = true;
  } else if (s.attributes & model::kAttrPrivateOnly) {
    s.isPrivate = true;
    s.privateFixed = true;
  }

  if (s.attributes & model::kAttrReadOnly) {
    if (s.copies == CopyMode::Crossposts) {
      ShowBriefly(config::FormatLanguageText(154, s.areaTag));
    } else {
      ShowBriefly(config::GetLanguageText(155));
    }
    return false;
  }

  // An alias area writes under the alias the board knows; a packet without one writes under the name.
  const std::string alias = platform::FieldText(packet.facts.aliasName);
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h.from = (s.attributes & model::kAttrAlias) && !alias.empty() ? alias : platform::FieldText(packet.facts.userName);
  s.senderEditable = (s.attributes & model::kAttrAnyName) != 0;
  return true;
}

void SetDefaultDestination(EntrySession& s) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  auto use = [&h](const Address& a) {
    h.destZone = a.zone, h.destNet = a.net, h.destNode = a.node, h.destPoint = a.point;
  };
  if (s.subjectAddress) {
    use(s.subjectDestination);
    return;
  }
  switch (s.mode) {
    case kEntryReply:
      if (ReadingNetmailArea(s.packet)) {
        const model::MessageHeader& m = model::CurrentHeader();
        h.destZone = m.origZone, h.destNet = m.origNet, h.destNode = m.origNode;
        h.destPoint = SenderPoint(s.packet);
      } else {
        use(Address{});
        OriginAddress(platform::FieldText(s.packet.message.originLine), h);
      }
      break;
    case kEntryEditStored: use(s.storedDestination); break;
    default: use(Address{}); break;
  }
}

void TakeSubjectAddress(EntrySession& s) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  if (!model::CurrentFormat().subjectAddress) return;
  const uint32_t area = s.packet.FindAreaByTag(s.areaTag.c_str());
  if (area == 0) return;
  const uint16_t a = s.packet.GetAreaAttributes(area);
  if (!(a & model::kAttrNetworked) || !(a & model::kAttrNetmail)) return;
  const std::string& subject = h.subject;
  if (subject.size() <= 5 || subject[0] < '0' || subject[0] > '9') return;
  if (subject[1] != ':' && (subject[1] < '0' || subject[1] > '9')) return;

  const size_t blank = subject.find(' ');
  Address& d = s.subjectDestination;
  platform::ParseAddress(subject.substr(0, blank), d.zone, d.net, d.node, d.point);
  s.subjectAddress = true;
  // A subject that is nothing but the address leaves no subject.
  h.subject = blank == std::string::npos ? std::string() : subject.substr(blank + 1);
}

}  // namespace entry
