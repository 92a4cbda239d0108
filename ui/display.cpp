#include "ui/display.h"

#include "platform/stateslot.h"

namespace ui {
namespace {
using Slot = platform::StateSlot<DisplayState>;
}  // namespace

DisplayState& Display() { return Slot::Get(); }
void ResetDisplay() { Slot::Reset(); }

}  // namespace ui
