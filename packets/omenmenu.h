// The offline configuration of an OMEN board: a menu of the skip list, the word skip list, the trash list
// and the area selection. Each list is edited in a window of its own and saved when it is left.
#pragma once

#include "formats/omen/lists.h"

namespace packets {

void RunOmenMenu();
void EditSkipList();
void EditWordSkipList();
void EditTrashList();
// The editor of one list.
void EditBoardList(formats::omen::ListKind kind);

}  // namespace packets
