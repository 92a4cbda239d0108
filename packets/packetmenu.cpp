#include "packets/packetmenu.h"

#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/templatehook.h"
#include "packets/bulletins.h"
#include "packets/closing.h"
#include "packets/newfiles.h"
#include "packets/offlineconfig.h"
#include "packets/packetinfo.h"
#include "packets/packetmanager.h"
#include "packets/session.h"
#include "packets/textmenu.h"
#include "platform/endian.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

namespace {

constexpr int kValueColumn = 19;

enum MenuEntry { kAreaList, kOutbound, kNewMessage, kBulletins, kNewFiles, kOfflineConfig, kClose };

std::string Number(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", value);
  return text;
}

void DrawInfoWindow() {
  const PacketInfo& info = CurrentPacketInfo();
  const model::MailPacket* packet = model::CurrentPacket().get();
  ui::OpenWindow(5, 4, 37, 12, config::GetColour(ColourEntry::WindowFrame),
                 config::GetColour(ColourEntry::WindowTitle), config::GetLanguageText(39));
  for (int i = 0; i < 7; ++i)
    ui::PutText(7, 5 + i, config::GetLanguageText(40 + i), config::GetColour(ColourEntry::WindowValue));
  uint8_t value = config::GetColour(ColourEntry::WindowText);
  ui::PutText(kValueColumn, 5, model::CurrentFormat().displayName, value);
  ui::PutText(kValueColumn, 6, config::FormatFileDate(int64_t(uint32_t(info.packetTime))), value);
  ui::PutText(kValueColumn, 7, Number(uint32_t(PacketSizeOf(info))), value);
  ui::PutText(kValueColumn, 8, Number(uint16_t(info.totalMessages)), value);
  ui::PutText(kValueColumn, 9, Number(uint16_t(info.personalMessages)), value);
  if (packet) ui::PutText(kValueColumn, 11, platform::FieldText(packet->facts.userName), value);
}

}  // namespace

std::string PacketTitleText() { return model::ExpandTemplateText(platform::FieldText(config::Cfg().titleTemplate)); }

void DrawReplyCount(int column, int row, int right) {
  const model::MailPacket* packet = model::CurrentPacket().get();
  ui::ClearBox(column, row, right, row, config::GetColour(ColourEntry::WindowFrame));
  const std::string value = model::PacketState().repliesLoaded && packet ? Number(packet->replies.count)
                                                                         : config::GetLanguageText(47);
  ui::PutText(column, row, value, config::GetColour(ColourEntry::WindowText));
}

void WarnWithoutInternetAddress() {
  if (model::CurrentFormat().internetAreas && platform::FieldText(config::Cfg().internetAddress).empty())
    ui::ErrorBox("Your internet address is empty, set it from setup -> string settings");
}

void DrawBoardRows() {
  const model::MailPacket* packet = model::CurrentPacket().get();
  const ui::ScreenState& s = ui::Screen();
  ui::ClearBox(1, s.rows - 1, s.columns, s.rows - 1, config::GetColour(ColourEntry::BbsName));
  ui::ClearBox(1, s.rows, s.columns, s.rows, config::GetColour(ColourEntry::SysopName));
  ui::PutText(2, s.rows - 1, "BBS   :", config::GetColour(ColourEntry::BbsLabel));
  ui::PutText(2, s.rows, "Sysop :", config::GetColour(ColourEntry::SysopLabel));
  if (!packet) return;
  ui::PutText(10, s.rows - 1, platform::FieldText(packet->facts.systemName), config::GetColour(ColourEntry::BbsName));
  ui::PutText(10, s.rows, platform::FieldText(packet->facts.sysopName), config::GetColour(ColourEntry::SysopName));
}

namespace {

TextMenu MakeMenu() { return WindowTextMenu(12, 18, 5, 46, 45, 75, "Packet menu", "Close the packet"); }

void DrawMenu(TextMenu& menu, int bar) {
  DrawReplyCount(kValueColumn, 10, 36);
  menu.Draw();
  menu.Mark(bar);
}

// The whole packet menu screen.
void DrawMenuScreen(TextMenu& menu, int bar) {
  DrawInfoWindow();
  DrawBoardRows();
  ui::OpenWindow(44, 4, 76, 12, config::GetColour(ColourEntry::WindowFrame),
                 config::GetColour(ColourEntry::WindowTitle), config::GetLanguageText(11));
  DrawMenu(menu, bar);
}

// Closes from the menu; false when the user went back to the menu.
bool CloseFromMenu() {
  if (model::CurrentFormat().localBase) {
    CloseJamBase();
  } else {
    if (!AskCloseOptions()) return false;
    ClosePacket();
  }
  // Directories changed in the setup program while the packet was open count from now on.
  config::ApplyPendingDirectories();
  return true;
}

}  // namespace

void SetNewMessageWriter(void (*write)()) { PacketManager().newMessageWriter = write; }
void SetAreaListRunner(void (*run)()) { PacketManager().areaListRunner = run; }
void SetOutboundManager(void (*manage)()) { PacketManager().outboundManager = manage; }

void RunOutboundManager() {
  if (auto manage = PacketManager().outboundManager) manage();
}
void WriteNewMessage() {
  if (auto write = PacketManager().newMessageWriter) write();
}

void RunBoardMenu(TextMenu& menu, int leaveEntry, const std::function<void(int bar)>& drawScreen,
                  const std::function<void(int bar)>& drawMenu, const std::function<bool(int bar)>& choose) {
  ui::SavedScreen saved = ui::SaveScreen();
  int bar = 0;
  Session().titleText = PacketTitleText();
  drawScreen(bar);
  ui::ScreenLayer layer([&] { drawScreen(bar); });
  WarnWithoutInternetAddress();
  for (;;) {
    // Each coming back to the menu takes the board's preferences and its two translation tables.
    config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
    config::LoadTablesFromPreferences();
    drawMenu(bar);
    if (ReadMenuChoice(menu, bar) == MenuKey::Escape && bar != leaveEntry) {
      menu.Unmark(bar);
      bar = leaveEntry;
      menu.Mark(bar);
    }
    if (choose(bar)) break;
  }
  layer.Drop();
  ui::RestoreScreen(saved);
}

void RunPacketMenu() {
  TextMenu menu = MakeMenu();
  RunBoardMenu(
      menu, kClose, [&](int bar) { DrawMenuScreen(menu, bar); }, [&](int bar) { DrawMenu(menu, bar); },
      [](int bar) {
        switch (bar) {
          case kAreaList:
            if (auto run = PacketManager().areaListRunner) run();
            break;
          case kOutbound: RunOutboundManager(); break;
          case kNewMessage: WriteNewMessage(); break;
          case kBulletins: ShowBulletins(); break;
          case kNewFiles: NewFilesViewer(); break;
          case kOfflineConfig: OfflineConfiguration(44, 4, 76, 12); break;
          case kClose: return CloseFromMenu();
          default: break;
        }
        return false;
      });
}

}  // namespace packets
