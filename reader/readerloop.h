// The steps of the reader's loop that its commands and the title scan share: what a command asks the
// loop to do next, showing and leaving a message, and moving the position.
#pragma once

#include <cstdint>

#include "ui/input.h"

namespace reader {

enum class ReaderAction {
  Wait,          // stay on the shown message and read the next key
  Show,          // show the message at the position from its first line
  ShowForward,   // moved on by Next: filtered messages are passed over forwards
  ShowBackward,  // moved back by Previous: filtered messages are passed over backwards
  Reload,        // load and draw the same message again at the same scroll position
  Leave,         // Quit
  LeaveAtEnd,    // Next or Previous at the ends of the view
  TitleScan,
  End,
};

// Rows of the title scan's list, the range of the bar.
int ListRows();
// The position with the bar on the first row of the list.
void GoToPosition(uint32_t position);
// One position on or back, moving the bar or, at the list's edge, the top.
void StepForward();
void StepBack();

// Selects, loads and draws the message at the position (how: one of the Show actions or Reload).
ReaderAction ShowMessage(ReaderAction how);
// Leaving the shown message (Leave or LeaveAtEnd): the next action.
ReaderAction LeaveMessage(ReaderAction how);
// The filtered bit off for every message of the view.
void ClearFilteredBits();

// Reads readmsg.kbd into the reader's key table; when it is missing says so and gives false.
bool LoadReaderKeys();
// The command bound to the key, run.
ReaderAction HandleReaderKey(ui::Key key);

// The start position: the first message without the Read flag, or the first message.
void SetStartPosition();

}  // namespace reader
