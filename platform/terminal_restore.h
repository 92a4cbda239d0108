// Giving the terminal back when the program ends without the terminal backend's own Shutdown: a fatal
// signal, a hang-up, a kill. The backend tells what it holds and how to undo it; the signal handlers then
// use only async-signal-safe calls (write, tcsetattr) and end the program with the signal's default
// action. InstallTerminalRestoreHandlers (terminal_console.h) installs them.
#pragma once

#include <string_view>

namespace platform {

// Remembers the terminal modes of now as the ones to return to; called before the backend changes them.
void SaveTerminalModes();
// The bytes that put the screen back (normal attributes, visible cursor, leave the alternate screen).
void SetTerminalResetSequence(std::string_view bytes);
// Whether the program has the terminal in its own modes at the moment (false while a child program runs
// and after Shutdown); only then do the handlers restore anything.
void SetTerminalHeld(bool held);
// Run at exit before the plain reset: the backend's orderly Shutdown. Null to take it away.
void SetTerminalExitHook(void (*hook)());

}  // namespace platform
