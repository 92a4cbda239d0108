// The whole program's state, as the state objects of the layers hold it: devices (platform), configuration
// (config), display (ui), open packet (model), packet manager (packets), reading (reader) and message entry
// (entry). Like start-up, this reaches every layer.
#pragma once

namespace config {

// Every state object as at the start of a run: no packet open, nothing held, no console, the real clock.
// The upper layers go first, so that what they let go of (an open packet closing) still finds the lower
// layers' state it was opened with.
void ResetProgramState();

}  // namespace config
