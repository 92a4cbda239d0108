#include "packets/bulletins.h"

#include <algorithm>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/ansiterminal.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr int kFirstRow = 15, kShownRows = 3, kLeft = 10, kRight = 41;

void NoBulletins() {
  ui::NoticeBox(config::GetLanguageText(213), 2, GetColour(ColourEntry::DialogFrame),
                GetColour(ColourEntry::DialogTitle), GetColour(ColourEntry::DialogHotText));
}

class BulletinList {
 public:
  explicit BulletinList(const model::PacketFacts& facts)
      : facts_(facts), count_(int(std::min(facts.bulletinNames.size(), facts.bulletinDates.size()))) {}

  void Draw() {
    ui::SetBoxAttr(40, 4, 72, 12, GetColour(ColourEntry::WindowText));
    ui::OpenWindow(9, 14, 42, 18, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle), nullptr);
    for (int i = 0; i < Visible(); ++i) DrawRow(top_ + i, i == bar_ - top_);
  }

  void Run() {
    for (;;) {
      const ui::Key key = ui::ReadFullKey();
      if (key.Is(ui::kEsc)) return;
      if (key.Is(ui::kEnter)) {
        const std::string& name = facts_.bulletinNames[size_t(bar_)];
        // A name from the packet is opened only inside the work directory.
        if (platform::IsPlainFileName(name)) ui::ViewAnsiFile(platform::FieldText(config::Cfg().workDir) + name);
      } else if (key.IsScan(ui::scan::Up) && bar_ > 0) {
        Move(bar_ - 1);
      } else if (key.IsScan(ui::scan::Down) && bar_ + 1 < count_) {
        Move(bar_ + 1);
      }
    }
  }

 private:
  int Visible() const { return std::min(kShownRows, count_); }

  void DrawRow(int i, bool marked) {
    const int y = kFirstRow + i - top_;
    const uint8_t back = GetColour(marked ? ColourEntry::MenuBar : ColourEntry::WindowValue);
    ui::ClearBox(kLeft, y, kRight, y, back);
    const std::string& name = facts_.bulletinNames[size_t(i)];
    const size_t dot = name.find('.');
    const uint8_t text = marked ? back : GetColour(ColourEntry::WindowValue);
    ui::PutText(11, y, name.substr(0, std::min<size_t>(dot, 8)), text);
    if (dot != std::string::npos) ui::PutText(19, y, name.substr(dot, 4), text);
    ui::PutText(25, y, facts_.bulletinDates[size_t(i)].substr(0, 16),
                marked ? back : GetColour(ColourEntry::WindowText));
  }

  void Move(int to) {
    const int old = bar_;
    bar_ = to;
    if (bar_ < top_) {
      ui::ScrollBoxDown(kLeft, kFirstRow, kRight, kFirstRow + Visible() - 1);
      top_ = bar_;
    } else if (bar_ >= top_ + Visible()) {
      ui::ScrollBoxUp(kLeft, kFirstRow, kRight, kFirstRow + Visible() - 1);
      top_ = bar_ - Visible() + 1;
    }
    if (old >= top_ && old < top_ + Visible()) DrawRow(old, false);
    DrawRow(bar_, true);
  }

  const model::PacketFacts& facts_;
  const int count_;
  int top_ = 0, bar_ = 0;
};

}  // namespace

void ShowBulletins() {
  ui::ScreenGuard guard;
  const model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || packet->facts.bulletinCount == 0 || packet->facts.bulletinNames.empty()) {
    NoBulletins();
    return;
  }
  BulletinList list(packet->facts);
  guard.Draw([&] { list.Draw(); });
  list.Run();
}

}  // namespace packets
