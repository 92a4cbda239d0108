// The packet menu's bulletins: the list of the bulletin files the open packet found, each shown
// full-screen through the ANSI terminal.
#pragma once

namespace packets {

void ShowBulletins();

}  // namespace packets
