#include "reader/outbound.h"

#include <algorithm>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/deletequestion.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "packets/opening.h"
#include "platform/endian.h"
#include "platform/textutil.h"
#include "reader/outboundview.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

model::MailPacket* Packet() { return model::CurrentPacket().get(); }

// The list takes the area list's colours: it is a list of the same kind.
constexpr ColourEntry kFrame = ColourEntry::AreaListFrame, kTitle = ColourEntry::AreaListTitle,
                      kHeading = ColourEntry::AreaListHeading, kAreaColumn = ColourEntry::AreaListNumber,
                      kFromColumn = ColourEntry::AreaListName, kToColumn = ColourEntry::AreaListName,
                      kSubjectColumn = ColourEntry::AreaListName, kStatusColumn = ColourEntry::AreaListUnread,
                      kBar = ColourEntry::AreaListBar;

std::string SortText(std::string text) {
  config::TranslateString(text, config::InboundTable());
  return platform::UpperAscii(text);
}

bool Marked(model::MailPacket& packet, uint32_t reply) {
  return packet.ReadReply(reply) && (model::CurrentReplyHeader().replyStatus & model::kReplyInactive);
}

// Deletes the marked replies, or, when the user keeps them, takes the marks off: a kept reply goes out.
void ConfirmDeletion(model::MailPacket& packet) {
  const bool remove = entry::AskDeleteOrKeep(189, false);
  for (uint32_t r = packet.replies.count; r >= 1; --r) {
    if (!Marked(packet, r)) continue;
    if (remove)
      packet.DeleteReply(r);
    else
      packet.SetReplyInactive(r, false);
  }
}

class OutboundList {
 public:
  explicit OutboundList(model::MailPacket& packet) : packet_(packet) {}

  void Run(uint32_t reply) {
    Sort();
    const auto at = std::find(order_.begin(), order_.end(), uint16_t(reply));
    bar_ = at == order_.end() ? 0 : int(at - order_.begin());
    ui::ScreenGuard guard;
    guard.Redraw([this] { Draw(); });
    for (;;) {
      if (packet_.replies.count == 0) break;
      if (order_.size() != packet_.replies.count) Sort();
      Fit();
      Draw();
      const ui::Key key = ui::ReadFullKey();
      const int count = int(order_.size()), rows = Rows();
      if (key.IsScan(ui::scan::Up))
        --bar_;
      else if (key.IsScan(ui::scan::Down))
        ++bar_;
      else if (key.IsScan(ui::scan::PgUp))
        bar_ -= rows;
      else if (key.IsScan(ui::scan::PgDn))
        bar_ += rows;
      else if (key.IsScan(ui::scan::Home))
        bar_ = 0;
      else if (key.IsScan(ui::scan::End))
        bar_ = count - 1;
      else if (key.IsScan(ui::scan::Delete))
        packet_.SetReplyInactive(order_[size_t(bar_)], !Marked(packet_, order_[size_t(bar_)]));
      else if (key.IsScan(ui::scan::AltJ))
        ui::RunShell();
      else if (key.Is(ui::kEsc))
        break;
      else if (key.Is(ui::kEnter)) {
        size_t position = size_t(bar_);
        const bool movedOn = ViewStoredReply(order_, position, sortOrder_);
        bar_ = int(position);
        if (movedOn) break;
      }
    }
  }

 private:
  void Sort() {
    sortOrder_ = config::Preferences().replySort;
    order_ = SortStoredReplies(sortOrder_);
  }
  int Rows() const { return std::max(ui::Screen().rows - 4, 1); }
  void Fit() {
    const int count = int(order_.size());
    bar_ = std::clamp(bar_, 0, std::max(count - 1, 0));
    if (bar_ < top_) top_ = bar_;
    if (bar_ >= top_ + Rows()) top_ = bar_ - Rows() + 1;
  }

  void Draw() {
    const int columns = ui::Screen().columns, rows = ui::Screen().rows;
    ui::OpenWindow(1, 1, columns, rows, GetColour(kFrame), GetColour(kTitle), "Outbound mail");
    ui::HideCursor();
    ui::DrawSeparator(1, columns, 3, GetColour(kFrame));
    const int e = (columns - 14) / 2, f = e / 4 + e % 4, p = (e - f) / 2;
    const uint8_t heading = GetColour(kHeading);
    ui::PutText(3, 2, GetLanguageText(68), heading);
    ui::PutText(f + 4, 2, GetLanguageText(70), heading);
    ui::PutText(f + p + 5, 2, GetLanguageText(71), heading);
    ui::PutText(2 * p + f + 6, 2, GetLanguageText(72), heading);
    for (int row = 0; row < rows - 4; ++row) DrawRow(4 + row, top_ + row, e, f, p);
  }

  void DrawRow(int y, int item, int e, int f, int p) {
    const int columns = ui::Screen().columns;
    const bool bar = item == bar_;
    auto colour = [bar](ColourEntry entry) { return GetColour(bar ? kBar : entry); };
    ui::ClearBox(2, y, columns - 1, y, colour(kAreaColumn));
    if (item >= int(order_.size()) || !packet_.ReadReply(order_[size_t(item)])) return;
    const model::ReplyHeader& h = model::CurrentReplyHeader();
    auto shown = [](std::string text, int width) {
      config::TranslateString(text, config::InboundTable());
      return text.substr(0, size_t(std::max(width, 0)));
    };
    ui::PutText(3, y, shown(h.areaTag, f), colour(kAreaColumn));
    ui::PutText(f + 4, y, shown(h.from, p), colour(kFromColumn));
    ui::PutText(f + p + 5, y, shown(h.to, p), colour(kToColumn));
    ui::PutText(2 * p + f + 6, y, shown(h.subject, std::min(e, columns - 8 - (2 * p + f + 6))), colour(kSubjectColumn));
    std::string status;
    if (h.replyStatus & model::kReplyInactive)
      status = "Delete";
    else if (h.replyStatus & model::kReplyPrivate)
      status = std::string(1, char(158)) + std::string(5, char(250));
    else
      status = std::string(6, char(250));
    ui::PutText(columns - 7, y, status, colour(kStatusColumn));
  }

  model::MailPacket& packet_;
  std::vector<uint16_t> order_;
  uint8_t sortOrder_ = 0;
  int bar_ = 0, top_ = 0;
};

}  // namespace

std::vector<uint16_t> SortStoredReplies(uint8_t sortOrder) {
  model::MailPacket* packet = Packet();
  std::vector<uint16_t> order;
  if (!packet) return order;
  struct Keyed {
    uint16_t reply;
    std::string first, second;
  };
  std::vector<Keyed> keyed;
  for (uint32_t r = 1; r <= packet->replies.count && r <= 0xFFFF; ++r) {
    Keyed k{uint16_t(r), {}, {}};
    if (sortOrder != 0 && packet->ReadReply(r)) {
      const model::ReplyHeader& h = model::CurrentReplyHeader();
      if (sortOrder == 1) k.first = SortText(h.to);
      if (sortOrder == 2) k.first = SortText(h.areaTag), k.second = SortText(h.subject);
      if (sortOrder == 3) k.first = SortText(h.subject);
    }
    keyed.push_back(std::move(k));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  for (const Keyed& k : keyed) order.push_back(k.reply);
  return order;
}

void ManageOutboundMail(uint32_t reply) {
  model::MailPacket* packet = Packet();
  config::LoadTablesFromPreferences();
  if (!packet || !packets::EnsureRepliesLoaded()) return;
  if (packet->replies.count == 0) {
    ui::InfoNotice(GetLanguageText(104), 2);
    return;
  }
  // The viewer makes each reply's area current: the area being read is current again afterwards.
  const model::AreaRecord* current = packet->CurrentAreaRecord();
  const std::string areaNumber = current ? platform::FieldText(current->areaNumber) : std::string();
  const uint32_t area = areaNumber.empty() ? 0 : packet->FindAreaByNumber(areaNumber.c_str());
  OutboundList(*packet).Run(reply);
  if (!areaNumber.empty()) packet->SelectArea(areaNumber.c_str());
  config::ApplyPreferences(model::PacketState().packetBaseName, area ? packet->GetAreaTag(area).c_str() : nullptr);
  config::LoadTablesFromPreferences();
  bool anyMarked = false;
  for (uint32_t r = 1; r <= packet->replies.count && !anyMarked; ++r) anyMarked = Marked(*packet, r);
  if (anyMarked) ConfirmDeletion(*packet);
}

}  // namespace reader
