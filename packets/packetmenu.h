// The packet menu of the open packet, with its information window and the board's two bottom rows.
#pragma once

namespace packets {

// Runs the menu until the packet is closed from it.
void RunPacketMenu();

// "Write a new message": message entry stands above the packet manager, so start-up hands it in here.
// Until it is set the entry leads back to the menu.
void SetNewMessageWriter(void (*write)());
// "Area list": the reader stands above the packet manager too.
void SetAreaListRunner(void (*run)());
// The outbound mail manager of the packet menu (and of the reply-building menu).
void SetOutboundManager(void (*manage)());

}  // namespace packets
