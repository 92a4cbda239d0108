// The packet menu of the open packet, with its information window and the board's two bottom rows.
#pragma once

#include <functional>
#include <string>

#include "packets/textmenu.h"

namespace packets {

// Runs the menu until the packet is closed from it.
void RunPacketMenu();

// The window title made from the title template (its macros expanded); nothing shows it.
std::string PacketTitleText();
// The board's two bottom rows: "BBS   :" and "Sysop :" with the open packet's names.
void DrawBoardRows();
// The open packet's reply count (or text 47 while its replies are not read) at column, row of an
// information window whose inside ends at right.
void DrawReplyCount(int column, int row, int right);
// The loop the packet menu and the reply-building menu share, on a screen of their own that is put back
// afterwards: the board's preferences and translation tables taken each time round, the menu redrawn, Esc
// moving the bar to leaveEntry. choose runs the entry under the bar and returns true to leave the menu.
void RunBoardMenu(TextMenu& menu, int leaveEntry, const std::function<void(int bar)>& drawScreen,
                  const std::function<void(int bar)>& drawMenu, const std::function<bool(int bar)>& choose);
// The error box telling that Internet areas need the user's address, when the format has them and it is empty.
void WarnWithoutInternetAddress();

// "Write a new message": message entry stands above the packet manager, so start-up hands it in here.
// Until it is set the entry leads back to the menu.
void SetNewMessageWriter(void (*write)());
// "Area list": the reader stands above the packet manager too.
void SetAreaListRunner(void (*run)());
// The outbound mail manager of the packet menu (and of the reply-building menu).
void SetOutboundManager(void (*manage)());
// The entries both board menus have: each runs what was handed in, or leads straight back to the menu.
void RunOutboundManager();
void WriteNewMessage();

}  // namespace packets
