// The area-change screen: every area of the packet with its change mark, where the user asks the board
// to add areas to the next packets or to drop them. Blue Wave, Hippo, QWK and OMEN packets share it.
#include <algorithm>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/translation.h"
#include "model/areachanges.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "packets/offlineconfig.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {
namespace {

using config::ColourEntry;
using config::GetColour;

constexpr int kFirstRow = 6;
constexpr uint8_t kActiveMark = 254;

std::string Shown(std::string text, size_t length) {
  text = text.substr(0, length);
  config::TranslateString(text, config::InboundTable());
  return text;
}

const char* AreaType(model::MailPacket& packet, uint32_t area) {
  if (const char* common = packet.CommonAreaKind()) return common;
  const uint16_t attributes = packet.GetAreaAttributes(area);
  if ((attributes & model::kAttrNetworked) && (attributes & model::kAttrNetmail)) return "Net";
  if (attributes & model::kAttrNetworked) return "Echo";
  return model::CurrentFormat().localAreaKind;
}

class AreaChangeScreen {
 public:
  explicit AreaChangeScreen(model::MailPacket& packet)
      : packet_(packet), changes_(model::AreaChanges()), visible_(std::max(1, ui::Screen().rows - 7)) {}

  void Run() {
    DrawWindow();
    for (;;) {
      DrawRows();
      const ui::Key key = ui::ReadFullKey();
      if (!key.Extended()) {
        if (key.ch == ui::kEnter || key.ch == ui::kEsc) return;
        if (key.ch == '+') Plus();
        if (key.ch == '-') Minus();
        if (key.ch == ' ') {
          Toggle();
          Move(1);
        }
        continue;
      }
      switch (key.scan) {
        case ui::scan::Up: Move(-1); break;
        case ui::scan::Down: Move(1); break;
        case ui::scan::PgUp: Move(-visible_); break;
        case ui::scan::PgDn: Move(visible_); break;
        case ui::scan::Home: Move(-int64_t(Count())); break;
        case ui::scan::End: Move(int64_t(Count())); break;
        case ui::scan::Insert: Insert(); break;
        case ui::scan::Delete: Delete(); break;
        case ui::scan::AltJ: ui::RunShell(); break;
        default: break;
      }
    }
  }

 private:
  uint32_t Count() const { return packet_.facts.areaCount; }
  uint8_t Change() { return changes_.Get(bar_); }
  void SetChange(uint8_t change) { changes_.Set(bar_, change); }
  bool Active() { return packet_.IsAreaActive(bar_); }
  bool KnowsActive() const { return packet_.facts.knowsActiveAreas != 0; }

  void Insert() {
    if (Change() == model::kAreaDrop)
      SetChange(model::kAreaUnchanged);
    else if (Change() != model::kAreaAdd && (!KnowsActive() || !Active()))
      SetChange(model::kAreaAdd);
  }
  void Delete() {
    if (Change() == model::kAreaAdd)
      SetChange(model::kAreaUnchanged);
    else if (Change() != model::kAreaDrop && (!KnowsActive() || Active()))
      SetChange(model::kAreaDrop);
  }
  void Plus() { SetChange(Change() == model::kAreaDrop ? model::kAreaUnchanged : model::kAreaAdd); }
  void Minus() { SetChange(Change() == model::kAreaAdd ? model::kAreaUnchanged : model::kAreaDrop); }
  void Toggle() {
    if (Change() != model::kAreaUnchanged)
      SetChange(model::kAreaUnchanged);
    else
      SetChange(Active() ? model::kAreaDrop : model::kAreaAdd);
  }

  void Move(int64_t by) {
    if (Count() == 0) return;
    bar_ = uint32_t(std::clamp<int64_t>(int64_t(bar_) + by, 1, Count()));
    if (bar_ < top_) top_ = bar_;
    if (bar_ >= top_ + uint32_t(visible_)) top_ = bar_ - uint32_t(visible_) + 1;
  }

  void DrawWindow() {
    const ui::ScreenState& s = ui::Screen();
    ui::OpenWindow(3, 3, s.columns - 2, s.rows - 1, GetColour(ColourEntry::AreaPickFrame),
                   GetColour(ColourEntry::AreaPickTitle), config::GetLanguageText(21));
    ui::PutText(5, 4, config::GetLanguageText(99), GetColour(ColourEntry::AreaPickHeading));
    ui::PutText(63, 4, config::GetLanguageText(100), GetColour(ColourEntry::AreaPickHeading));
    ui::DrawSeparator(3, s.columns - 2, 5, GetColour(ColourEntry::AreaPickFrame));
  }

  void DrawRows() {
    const int right = ui::Screen().columns - 3;
    for (int row = 0; row < visible_; ++row) {
      const uint32_t area = top_ + uint32_t(row);
      const int y = kFirstRow + row;
      const bool onBar = area == bar_;
      ui::ClearBox(4, y, right, y, GetColour(onBar ? ColourEntry::AreaPickBar : ColourEntry::AreaPickNumber));
      if (area > Count()) continue;
      auto attr = [&](ColourEntry entry) { return GetColour(onBar ? ColourEntry::AreaPickBar : entry); };

      const uint8_t change = changes_.Get(area);
      uint8_t mark = ' ';
      if (change == model::kAreaAdd)
        mark = '+';
      else if (change == model::kAreaDrop)
        mark = '-';
      else if (packet_.IsAreaActive(area))
        mark = kActiveMark;
      ui::PutChar(4, y, mark, attr(ColourEntry::AreaPickSelected));

      const model::AreaRecord* record = packet_.GetArea(area);
      const std::string number = platform::FieldText(record->areaNumber).substr(0, 5);
      ui::PutText(10 - int(number.size()), y, number, attr(ColourEntry::AreaPickNumber));
      ui::PutText(11, y, AreaType(packet_, area), attr(ColourEntry::AreaPickType));
      ui::PutText(17, y, Shown(platform::FieldText(record->areaTitle), 44), attr(ColourEntry::AreaPickText));
      ui::PutText(62, y, Shown(platform::FieldText(record->areaTag), 15), attr(ColourEntry::AreaPickTag));
    }
  }

  model::MailPacket& packet_;
  model::AreaChangeFile& changes_;
  const int visible_;
  uint32_t top_ = 1, bar_ = 1;
};

}  // namespace

void EditAreaChanges() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return;
  if (!packet->facts.canConfigureOffline) {
    ui::InfoNotice(config::GetLanguageText(215), 2);
    return;
  }
  const model::PacketFormat& format = model::CurrentFormat();
  // The door's menu keeps the area change file open around this screen, and loads and saves it.
  const bool inDoorMenu = format.offlineConfig == model::OfflineConfigKind::kDoorMenu;
  model::AreaChangeFile& changes = model::AreaChanges();
  if (!inDoorMenu) {
    if (!changes.Create(packet->facts.areaCount)) return;
    packet->LoadOfflineConfig();
  }

  {
    ui::ScreenGuard guard;
    AreaChangeScreen(*packet).Run();
  }

  if (!format.areaChangesAsReplies) packet->replies.configChanged = 1;
  if (!inDoorMenu) {
    packet->SaveOfflineConfig();
    changes.Close();
  }
}

}  // namespace packets
