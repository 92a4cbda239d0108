// The devices state object: the console the program draws on and the clock it reads (the real one, or the
// fake one tests set).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/console.h"

namespace platform {

struct FakeClockState {
  bool active = false;
  int64_t seconds = 0;
  uint64_t centis = 0;  // ticks counted from the moment the fake clock was set
};

struct DeviceState {
  std::unique_ptr<Console> console;  // none until start-up (or a test) installs one
  FakeClockState fakeClock;
};

DeviceState& Devices();
// No console (the installed one is shut down) and the real clock.
void ResetDevices();

}  // namespace platform
