// The keyboard configuration screen: edits the reader's key bindings in readmsg.kbd.
#pragma once

namespace ui {

// Lists the records of readmsg.kbd in the current directory (creating an empty file when there is none)
// and lets the user change, add and delete them; Esc writes the table back and leaves.
void KeyboardConfiguration();

}  // namespace ui
