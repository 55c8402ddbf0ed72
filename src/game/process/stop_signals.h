#pragma once
// A replay stopped by SIGINT or SIGTERM ends cleanly: the signal is noted, the run stops at
// its next step and cleans up (the replay's temporary data directory goes), and then the
// process ends by the same signal, so that its parent sees the usual status.

namespace game {

// Notes SIGINT and SIGTERM from now on; a handler that was there before (the window's
// own) still hears them.
void catchStopSignals();
// The signal noted, or 0.
int caughtStopSignal();
// Ends the process by the signal noted, if there is one; returns otherwise.
void endByCaughtSignal();

}  // namespace game
