#include "platform/console.h"

#include "platform/devices.h"
#include "platform/headless_console.h"

namespace platform {
namespace {
std::unique_ptr<Console>& Slot() { return Devices().console; }
}  // namespace

Console& ActiveConsole() {
  // Nothing installed yet (a tool, an early error): draw into memory rather than crash.
  if (!Slot()) Slot() = std::make_unique<HeadlessConsole>();
  return *Slot();
}
bool HasActiveConsole() { return Slot() != nullptr; }
void SetActiveConsole(std::unique_ptr<Console> console) {
  if (Slot()) Slot()->Shutdown();
  Slot() = std::move(console);
}

}  // namespace platform
