#pragma once

namespace ui {
// The program information window of Shift-F10, shown from any key wait.
void ShowAboutWindow();
}  // namespace ui
