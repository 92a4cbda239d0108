// The delete-or-keep question of the address book and the outbound mail manager.
#pragma once

namespace entry {

// A window titled with language text title offering texts title + 1 (delete, highlighted first) and
// title + 2 (keep); Up and Down move, Enter takes the highlighted one, Esc keeps when escKeeps. True for
// delete.
bool AskDeleteOrKeep(int title, bool escKeeps);

}  // namespace entry
