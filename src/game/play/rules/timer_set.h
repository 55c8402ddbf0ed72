#pragma once
// The one-shot and repeating timers a rule has running, so that they can be paused,
// resumed or cancelled together (the bomb's spawn, fuses and flash all stop with a pause).
#include <vector>

#include "engine/core/scope.h"
#include "engine/base/timers.h"

namespace game::rules {

// Cancels the timer `id` names, if any, and forgets it: `id` becomes kNoTimer.
void cancelTimer(engine::Timers& timers, engine::TimerId& id);

class TimerSet {
public:
    // Starts a timer through `scope` (so it ends with the level) and keeps its id.
    engine::TimerId start(engine::Scope& scope, double delayMs, engine::TimerCallback callback, int iterations = 1);
    void pauseAll(engine::Timers& timers);
    void resumeAll(engine::Timers& timers);
    void cancelAll(engine::Timers& timers);
    // Cancels one timer and forgets it; `id` becomes kNoTimer.
    void cancel(engine::Timers& timers, engine::TimerId& id);

private:
    std::vector<engine::TimerId> ids_;
    void forgetFinished(engine::Timers& timers);
};

}  // namespace game::rules
