// The program's clock. As on the DOS original, "now" and every file time are the local wall-clock time
// counted in seconds as if it were UTC: the system time plus the local UTC offset taken once at start.
// All breakdowns use gmtime/timegm, so no offset is ever applied twice.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Seconds of local wall-clock time counted as UTC.
int64_t Now();
// The local UTC offset in seconds (taken once, at the first call).
int64_t LocalOffset();
// Breakdown of program seconds (gmtime).
std::tm BreakDown(int64_t seconds);
// Program seconds from a breakdown (timegm).
int64_t FromBreakDown(std::tm tm);
// A steady count of centiseconds (100 ticks per second), for timed waits.
uint64_t Ticks();

// Tests run on a fake clock: while it is set, Now and Ticks return its value.
void SetFakeClock(int64_t seconds);
void AdvanceFakeClock(uint64_t centiseconds);
void UseRealClock();
bool FakeClockActive();

}  // namespace platform
