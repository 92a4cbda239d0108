// What the benchmarks read of the running process from /proc: memory figures, bytes read, the peak reset.
#pragma once

namespace builders {

// A "VmHWM:"-style line of /proc/self/status in kB, 0 when there is none.
long StatusKb(const char* key);
// The bytes the process has read so far (rchar of /proc/self/io).
long long BytesRead();
// Starts the peak resident size afresh (clear_refs 5).
void ResetPeak();

}  // namespace builders
