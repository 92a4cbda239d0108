#pragma once

namespace ui {
// Starts the user's command interpreter on a cleared screen, then puts the program's screen back.
void RunShell();
}  // namespace ui
