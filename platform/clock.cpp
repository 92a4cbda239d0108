#include "platform/clock.h"

#include <chrono>

#include "platform/devices.h"

namespace platform {
namespace {
FakeClockState& Fake() { return Devices().fakeClock; }
}  // namespace

int64_t LocalOffset() {
  static const int64_t offset = [] {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return int64_t(local.tm_gmtoff);
  }();
  return offset;
}

int64_t Now() {
  if (Fake().active) return Fake().seconds + int64_t(Fake().centis / 100);
  return int64_t(std::time(nullptr)) + LocalOffset();
}

std::tm BreakDown(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

int64_t FromBreakDown(std::tm tm) { return int64_t(timegm(&tm)); }

uint64_t Ticks() {
  if (Fake().active) return Fake().centis;
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10);
}

void SetFakeClock(int64_t seconds) { Fake() = FakeClockState{true, seconds, 0}; }
void AdvanceFakeClock(uint64_t centiseconds) { Fake().centis += centiseconds; }
void UseRealClock() { Fake().active = false; }
bool FakeClockActive() { return Fake().active; }

}  // namespace platform
