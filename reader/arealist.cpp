#include "reader/arealist.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "packets/opening.h"
#include "platform/endian.h"
#include "platform/textutil.h"
#include "reader/handover.h"
#include "reader/messagereader.h"
#include "reader/purge.h"
#include "reader/search.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace reader {
namespace {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

constexpr uint8_t kScanAltR = ui::scan::AltR, kScanAltP = ui::scan::AltP, kScanAltD = ui::scan::AltD;
constexpr uint8_t kMiddleDot = 250;


// Both translation tables as the preferences of the area (by its tag) choose them.
void UseAreaTables(const std::string& tag) {
  config::ApplyPreferences(model::PacketState().packetBaseName, tag.c_str());
  config::LoadTablesFromPreferences();
}

class AreaListScreen {
 public:
  explicit AreaListScreen(model::MailPacket& packet) : packet_(packet) {}

  // The areas to list: every area, or with "Only display areas with msgs" those holding messages. False
  // when there is none to show.
  bool CollectAreas() {
    const bool onlyWithMessages = config::ReadPreference(config::kPrefOnlyAreasWithMessages);
    items_.clear();
    items_.reserve(packet_.facts.areaCount);
    for (uint32_t area = 1; area <= packet_.facts.areaCount && area <= 0xFFFF; ++area) {
      if (onlyWithMessages && packet_.GetMessageCount(AreaNumber(area).c_str()) == 0) continue;
      items_.push_back(uint16_t(area));
    }
    count_ = uint32_t(items_.size());
    return count_ > 0;
  }

  void DrawFrame() const {
    const int columns = ui::Screen().columns, rows = ui::Screen().rows;
    ui::OpenWindow(3, 3, columns - 2, rows - 1, GetColour(ColourEntry::AreaListFrame),
                   GetColour(ColourEntry::AreaListTitle), GetLanguageText(21));
    ui::PutText(5, 4, GetLanguageText(62), GetColour(ColourEntry::AreaListHeading));
    ui::PutText(columns - 22, 4, GetLanguageText(63), GetColour(ColourEntry::AreaListHeading));
    ui::DrawSeparator(3, columns - 2, 5, GetColour(ColourEntry::AreaListFrame));
    ui::PutCentred(rows - 1, std::string(" ") + GetLanguageText(322) + " ", GetColour(ColourEntry::AreaListTitle));
  }

  void SetUpList() {
    list_.left = 4;
    list_.firstRow = 6;
    list_.layout = [](ui::PickList& l) {
      l.right = ui::Screen().columns - 3;
      l.lastRow = ui::Screen().rows - 2;
    };
    list_.layout(list_);
    list_.itemsSelectInPacket = true;
    list_.count = &count_;
    list_.barAttr = GetColour(ColourEntry::AreaListBar);
    list_.normalAttr = GetColour(ColourEntry::AreaListNumber);
    list_.bar = 0;
    list_.top = 0;
    list_.drawItem = [this](int row, int item) { DrawRow(row, item); };
    ui::AddPickListKey(ui::kTab, 0, [this](ui::PickList&) { return NextUnread(); }, list_,
                       "Next area with unread messages");
    ui::AddPickListKey(0, ui::scan::ShiftTab, [this](ui::PickList&) { return PreviousUnread(); }, list_,
                       "Previous area with unread messages");
    ui::AddPickListKey(0, ui::scan::AltTab, [this](ui::PickList&) { return PreviousUnread(); }, list_,
                       "Previous area with unread messages");
    ui::AddPickListKey('E', 0, [this](ui::PickList&) { return WriteInHighlightedArea(); }, list_,
                       "Write a new message in the area");
    ui::AddPickListKey(0, kScanAltP, [](ui::PickList&) { return Gathered(PersonalMailScan); }, list_,
                       "Personal mail");
    ui::AddPickListKey(0, kScanAltR, [](ui::PickList&) { return Gathered(ReplyMarkedList); }, list_,
                       "Read the messages marked for reply");
    ui::AddPickListKey('K', 0, [](ui::PickList&) { return Gathered(SearchWholePacket); }, list_,
                       "Keyword search over the whole packet");
    ui::AddPickListKey(0, kScanAltD, [](ui::PickList&) { return PurgeDeleted() ? 1 : 0; }, list_,
                       "Remove the messages marked for deletion (Blue Wave)");
    list_.helpScreen = "Area list";
    list_.enterHelp = "Read the area under the bar";
    list_.escHelp = "Back to the packet menu";
  }

  // Runs the list until Esc; every choice reads the area or asks about writing into an empty one.
  void Run() {
    uint32_t last = 0;
    bool firstDisplay = true;
    for (;;) {
      PlaceBar(last, firstDisplay);
      firstDisplay = false;
      const uint32_t chosen = ui::RunPickList(list_);
      if (chosen == 0 || chosen > count_) break;
      OpenArea(items_[chosen - 1]);
      last = chosen;
    }
    ui::FreePickListKeys(list_);
  }

 private:
  std::string AreaNumber(uint32_t area) { return platform::FieldText(packet_.GetArea(area)->areaNumber); }

  uint32_t Position() const { return uint32_t(list_.bar + list_.top); }

  // A list gathered across areas: the counts may have changed while it was read.
  static int Gathered(void (*list)()) {
    list();
    model::CurrentPacket()->FlushMessageFlags();
    return 1;
  }

  // Areas that cannot be selected never count as holding unread mail.
  bool HasUnread(uint32_t item) {
    const std::string number = AreaNumber(items_[item - 1]);
    return packet_.SelectArea(number.c_str()) && packet_.GetUnreadCount(number.c_str()) > 0;
  }

  // The bar moves one row at a time: inside the visible rows first, then by scrolling.
  void MoveDown(uint32_t rows) {
    const int visible = list_.lastRow - list_.firstRow + 1;
    for (; rows > 0 && Position() < count_; --rows) {
      if (list_.bar < visible)
        ++list_.bar;
      else
        ++list_.top;
    }
  }
  void MoveUp(uint32_t rows) {
    for (; rows > 0; --rows) {
      if (list_.bar > 1)
        --list_.bar;
      else if (list_.top > 0)
        --list_.top;
      else
        break;
    }
  }

  // Before each display: with "Automatic area advantage" the bar goes to the first area with unread mail
  // from the one after the last chosen on (one row down when there is none); without it the bar is put on
  // the first area once and then stays where the user left it.
  void PlaceBar(uint32_t last, bool firstDisplay) {
    if (!config::ReadPreference(config::kPrefAutoAreaAdvance)) {
      if (firstDisplay) MoveDown(1);
      return;
    }
    if (last >= count_) return;
    for (uint32_t item = last + 1; item <= count_; ++item) {
      if (HasUnread(item)) {
        MoveDown(item - last);
        return;
      }
    }
    MoveDown(1);
  }

  int NextUnread() {
    for (uint32_t item = Position() + 1; item <= count_; ++item) {
      if (HasUnread(item)) {
        MoveDown(item - Position());
        return 1;
      }
    }
    return 0;
  }

  int PreviousUnread() {
    const uint32_t position = Position();
    uint32_t target = 1;
    for (uint32_t item = position; item-- > 1;) {
      if (HasUnread(item)) {
        target = item;
        break;
      }
    }
    if (position > target) MoveUp(position - target);
    return 1;
  }

  int WriteInHighlightedArea() {
    const uint32_t position = Position();
    if (position == 0 || position > count_) return 0;
    const uint32_t area = items_[position - 1];
    EnterNewMessageFromAreaList(area, (packet_.GetAreaAttributes(area) & model::kAttrPrivateOnly) != 0);
    return 0;
  }

  void OpenArea(uint32_t area) {
    const std::string number = AreaNumber(area);
    const std::string tag = packet_.GetAreaTag(area);
    UseAreaTables(tag);
    if (packet_.GetMessageCount(number.c_str()) > 0) {
      ReadMessages(ReaderView(area));
      packet_.FlushMessageFlags();
      UseAreaTables(tag);
    } else if (AskWriteInEmptyArea()) {
      EnterNewMessageFromAreaList(area, (packet_.GetAreaAttributes(area) & model::kAttrPrivateOnly) != 0);
    }
  }

  // "No messages here. Write a new one?": the yes key says yes; Enter, Esc and the no key say no; every
  // other key is ignored.
  static bool AskWriteInEmptyArea() {
    ui::ScreenGuard guard;
    guard.Draw([] {
      const int columns = ui::Screen().columns;
      ui::OpenWindow(columns / 2 - 25, 8, columns / 2 + 26, 12, GetColour(ColourEntry::DialogFrame),
                     GetColour(ColourEntry::DialogTitle), GetLanguageText(82));
      ui::PutCentred(10, GetLanguageText(83), GetColour(ColourEntry::DialogHotText));
    });
    const std::string answers = GetLanguageText(84);
    const int yes = answers.size() > 0 ? uint8_t(platform::UpperAscii(answers[0])) : -1;
    const int no = answers.size() > 1 ? uint8_t(platform::UpperAscii(answers[1])) : -1;
    for (;;) {
      const ui::Key key = ui::ReadFullKey();
      if (key.Extended()) continue;
      const int ch = uint8_t(platform::UpperAscii(char(key.ch)));
      if (ch == yes) return true;
      if (key.ch == ui::kEnter || key.ch == ui::kEsc || ch == no) return false;
    }
  }

  static void PutCount(int x, int y, uint32_t value, uint8_t attr) {
    if (value == 0) {
      ui::PutChar(x + 4, y, kMiddleDot, attr);
      return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%5u", unsigned(value));
    ui::PutText(x, y, text, attr);
  }

  void DrawRow(int y, int item) {
    const int columns = ui::Screen().columns;
    ui::ClearBox(4, y, columns - 3, y, GetColour(ColourEntry::AreaListNumber));
    if (item < 1 || uint32_t(item) > count_) return;
    const uint32_t area = items_[size_t(item) - 1];
    const std::string number = AreaNumber(area);
    std::string title = packet_.GetAreaTitle(area);
    if (columns > 34 && title.size() > size_t(columns - 34)) title.resize(size_t(columns - 34));
    config::TranslateString(title, config::InboundTable());

    packet_.SelectArea(number.c_str());
    const uint32_t total = packet_.GetMessageCount(number.c_str());
    const uint32_t personal = packet_.GetPersonalCount(number.c_str());
    const uint32_t unread = packet_.GetUnreadCount(number.c_str());
    // An area with unread mail stands out; every other row is drawn in the read colour.
    auto colour = [unread](ColourEntry entry) { return GetColour(unread > 0 ? entry : ColourEntry::AreaListRead); };

    ui::PutText(10 - int(number.size()), y, number, colour(ColourEntry::AreaListNumber));
    ui::PutText(11, y, title, colour(ColourEntry::AreaListName));
    PutCount(columns - 22, y, total, colour(ColourEntry::AreaListTotal));
    PutCount(columns - 16, y, personal, colour(ColourEntry::AreaListPersonal));
    PutCount(columns - 8, y, unread, GetColour(unread > 0 ? ColourEntry::AreaListUnread : ColourEntry::AreaListRead));
  }

  model::MailPacket& packet_;
  std::vector<uint16_t> items_;  // areas (1-based) in list order
  uint32_t count_ = 0;
  ui::PickList list_;
};

}  // namespace

void EnterNewMessageFromAreaList(uint32_t area, bool privateMessage) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !packets::EnsureRepliesLoaded()) return;
  MessageEntryRequest request;
  request.area = area;
  // A newsgroup takes its messages to the group, which its title names.
  const uint16_t attributes = packet->GetAreaAttributes(area);
  const bool newsgroup = (attributes & model::kAttrInternet) && !(attributes & model::kAttrNetmail);
  request.to = newsgroup ? packet->GetAreaTitle(area) : "All";
  request.isPrivate = privateMessage;
  EnterMessage(request);
}

void AreaList() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return;
  config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
  AreaListScreen screen(*packet);
  if (!screen.CollectAreas()) {
    ui::ErrorBox(GetLanguageText(22));
    return;
  }
  ui::ScreenGuard guard;
  screen.DrawFrame();
  guard.Redraw([&screen] { screen.DrawFrame(); });
  screen.SetUpList();
  if (!model::PacketState().personalScanDone && config::ReadPreference(config::kPrefPersonalScan)) PersonalMailScan();
  screen.Run();
}

}  // namespace reader
