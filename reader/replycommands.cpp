// The reader's reply and new-message commands: what message entry is started with, and the choice of a
// netmail or e-mail area.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "packets/opening.h"
#include "platform/encodedwords.h"
#include "platform/endian.h"
#include "reader/commands.h"
#include "reader/header.h"
#include "reader/handover.h"
#include "reader/readerstate.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;
using C = ui::ReaderCommand;

namespace {

uint16_t Attributes(model::MailPacket& packet, uint32_t area) {
  return area >= 1 && area <= packet.facts.areaCount ? packet.GetAreaAttributes(area) : 0;
}

// A SOUP newsgroup: messages go to the group, not to a person.
bool IsNewsgroup(model::MailPacket& packet, uint32_t area) {
  const uint16_t a = Attributes(packet, area);
  return (a & model::kAttrInternet) && !(a & model::kAttrNetmail);
}

// Private or public in an area chosen for the message.
bool PrivateIn(model::MailPacket& packet, uint32_t area, bool messagePrivate) {
  const uint16_t a = Attributes(packet, area);
  if (a & model::kAttrNoPrivate) return false;
  if (a & model::kAttrPrivateOnly) return true;
  return messagePrivate;
}

std::string UpperCut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::vector<uint32_t> NetmailAreas(model::MailPacket& packet) {
  std::vector<uint32_t> areas;
  const bool byTitle = model::CurrentFormat().netmailByTitle;
  for (uint32_t area = 1; area <= packet.facts.areaCount; ++area) {
    const uint16_t a = packet.GetAreaAttributes(area);
    bool take = (a & model::kAttrNetworked) && (a & model::kAttrNetmail);
    if (!take && byTitle) {
      const std::string title = UpperCut(packet.GetAreaTitle(area), 40);
      take = title.find("NETMAIL") != std::string::npos || title.find("E-MAIL") != std::string::npos ||
             title.find("EMAIL") != std::string::npos;
    }
    if (take) areas.push_back(area);
  }
  return areas;
}

// The netmail or e-mail area to reply in; 0 when there is none or nothing was chosen.
uint32_t ChooseNetmailArea(model::MailPacket& packet) {
  std::vector<uint32_t> areas = NetmailAreas(packet);
  if (areas.empty()) {
    ui::ErrorNotice(config::GetLanguageText(102), 3);
    return 0;
  }
  if (areas.size() == 1) return areas.front();

  auto centre = [] { return ui::Screen().columns / 2; };
  ui::ScreenGuard screen;
  screen.Draw([&] {
    const int c = centre();
    ui::OpenWindow(c - 37, 5, c + 37, ui::Screen().rows - 3, GetColour(ColourEntry::AreaPickFrame),
                   GetColour(ColourEntry::AreaPickTitle), "Select Netmail/E-Mail area");
    ui::PutText(c - 35, 6, config::GetLanguageText(101), GetColour(ColourEntry::AreaPickHeading));
    ui::DrawSeparator(c - 37, c + 37, 7, GetColour(ColourEntry::AreaPickFrame));
  });

  const uint32_t count = uint32_t(areas.size());
  ui::PickList list;
  list.firstRow = 8;
  list.layout = [&centre](ui::PickList& l) {
    l.left = centre() - 36;
    l.right = centre() + 36;
    l.lastRow = ui::Screen().rows - 4;
  };
  list.count = &count;
  list.barAttr = GetColour(ColourEntry::AreaPickBar);
  list.normalAttr = GetColour(ColourEntry::AreaPickText);
  list.drawItem = [&](int row, int item) {
    const int c = centre();
    ui::ClearBox(c - 36, row, c + 36, row, GetColour(ColourEntry::AreaPickText));
    if (item < 1 || uint32_t(item) > count) return;
    const uint32_t area = areas[size_t(item - 1)];
    const std::string number = AreaNumberOf(area);
    ui::PutText(c - 31 - int(number.size()) + 1, row, number, GetColour(ColourEntry::AreaPickNumber));
    const bool email = packet.GetAreaAttributes(area) & model::kAttrInternet;
    ui::PutText(c - 29, row, email ? "EMail" : "Net", GetColour(ColourEntry::AreaPickType));
    std::string title = packet.GetAreaTitle(area).substr(0, 41);
    config::TranslateString(title, config::InboundTable());
    ui::PutText(c - 22, row, title, GetColour(ColourEntry::AreaPickText));
    ui::PutText(c + 20, row, packet.GetAreaTag(area).substr(0, 15), GetColour(ColourEntry::AreaPickTag));
  };
  const uint32_t chosen = ui::RunPickList(list);
  return chosen >= 1 && chosen <= count ? areas[chosen - 1] : 0;
}

// The answered message gets its Replied flag once the reply is written.
void MarkReplied() {
  ReaderState& r = Reader();
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return;
  r.flagWord |= model::kMsgReplied;
  packet->SetMessageFlags(r.messageNumber, r.flagWord);
  DrawFlagsAndMarks(r.flagWord);
}

// A local base takes new messages at once: the ones written into the area being read join its order.
void TakeNewMessages() {
  ReaderState& r = Reader();
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !model::CurrentFormat().localBase || r.view <= 0 || r.searchMode) return;
  const uint32_t count = packet->GetMessageCount(AreaNumberOf(r.areaIndex).c_str());
  while (r.order.size() < count) r.order.push_back(uint32_t(r.order.size() + 1));
  r.count = std::max(r.count, uint32_t(r.order.size()));
}

}  // namespace

std::string FollowUpGroups(model::MailPacket& packet, uint32_t area) {
  // An article without a Newsgroups header came from the group it is filed in.
  if (!packet.message.newsgroups.empty()) return packet.message.newsgroups;
  return area >= 1 && area <= packet.facts.areaCount ? packet.GetAreaTitle(area) : std::string();
}

ReaderAction ReplyCommand(C command) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !packets::EnsureRepliesLoaded()) return ReaderAction::Wait;
  ReaderState& r = Reader();
  const model::MessageHeader& h = r.header;
  const std::string from = platform::FieldText(h.from), to = platform::FieldText(h.to);
  const std::string subject = platform::FieldText(h.subject);
  const bool messagePrivate = (h.messageFlags & model::kMessagePrivate) != 0;
  const bool personal = (r.flagWord & model::kMsgPersonal) != 0;

  MessageEntryRequest request;
  request.replyTo = h.number;
  request.area = r.areaIndex;
  request.subject = platform::DecodedWhenAscii(subject);
  request.mode = 1;
  request.toUser = personal;

  // The area chosen for commands that write elsewhere; 0 ends the command.
  auto chooseArea = [&](uint32_t area) {
    request.area = area;
    request.isPrivate = PrivateIn(*packet, area, messagePrivate);
    return area != 0;
  };
  auto nameOrGroup = [&](const std::string& name) {
    return IsNewsgroup(*packet, request.area) ? packet->GetAreaTitle(request.area) : name;
  };

  switch (command) {
    case C::Reply:
      request.to = IsNewsgroup(*packet, r.areaIndex) ? FollowUpGroups(*packet, r.areaIndex) : from;
      request.isPrivate = messagePrivate;
      ReplyInAnotherArea() = false;
      break;
    case C::ReplyInAnotherArea:
      if (!chooseArea(PickArea())) return ReaderAction::Wait;
      request.to = nameOrGroup(from);
      ReplyInAnotherArea() = true;
      break;
    case C::ReplyByNetmail:
      if (!chooseArea(ChooseNetmailArea(*packet))) return ReaderAction::Wait;
      request.to = nameOrGroup(from);
      ReplyInAnotherArea() = true;
      break;
    case C::ReplyToOriginalSender:
      request.to = nameOrGroup(to);
      request.isPrivate = messagePrivate;
      request.toUser = false;
      ReplyInAnotherArea() = false;
      break;
    case C::ReplyToOriginalSenderInAnotherArea:
      if (!chooseArea(PickArea())) return ReaderAction::Wait;
      request.to = nameOrGroup(to);
      ReplyInAnotherArea() = true;
      break;
    case C::EnterMessage:
    case C::EnterMessageInAnotherArea: {
      const uint32_t area = command == C::EnterMessage ? r.areaIndex : PickNewMessageArea();
      if (area == 0) return ReaderAction::Wait;
      request = MessageEntryRequest{};
      request.area = area;
      request.to = nameOrGroup("All");
      request.isPrivate = (Attributes(*packet, area) & model::kAttrPrivateOnly) != 0;
      EnterMessage(request);
      TakeNewMessages();
      return ReaderAction::Wait;
    }
    case C::ForwardMessage:
      if (!packet->facts.canForward) {
        ui::InfoNotice(config::GetLanguageText(103), 2);
        return ReaderAction::Wait;
      }
      if (!chooseArea(PickArea())) return ReaderAction::Wait;
      request.to = nameOrGroup("All");
      request.mode = 3;
      ReplyInAnotherArea() = false;
      break;
    default:
      return ReaderAction::Wait;
  }
  if (EnterMessage(request)) MarkReplied();
  TakeNewMessages();
  return ReaderAction::Wait;
}

}  // namespace reader
