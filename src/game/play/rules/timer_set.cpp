/*
 * Keeps the ids of started timers so that one call can pause, resume or cancel them together. Ids
 * no longer pending are dropped at the next start, pause or resume, which keeps finished one-shots
 * from piling up in the list.
 */
#include "game/play/rules/timer_set.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game::rules {

void cancelTimer(engine::Timers& timers, engine::TimerId& id) {
    if (id != engine::kNoTimer) timers.cancel(id);
    id = engine::kNoTimer;
}

engine::TimerId TimerSet::start(engine::Scope& scope, double delayMs, engine::TimerCallback callback,
                                int iterations) {
    forgetFinished(scope.services().timers());
    engine::TimerId id = scope.timer(delayMs, std::move(callback), iterations);
    if (id != engine::kNoTimer) ids_.push_back(id);
    return id;
}

void TimerSet::forgetFinished(engine::Timers& timers) {
    std::erase_if(ids_, [&](engine::TimerId id) { return !timers.isPending(id); });
}

void TimerSet::pauseAll(engine::Timers& timers) {
    forgetFinished(timers);
    for (engine::TimerId id : ids_) timers.pause(id);
}

void TimerSet::resumeAll(engine::Timers& timers) {
    forgetFinished(timers);
    for (engine::TimerId id : ids_) timers.resume(id);
}

void TimerSet::cancelAll(engine::Timers& timers) {
    for (engine::TimerId id : ids_) timers.cancel(id);
    ids_.clear();
}

void TimerSet::cancel(engine::Timers& timers, engine::TimerId& id) {
    // The id must leave the list first: cancelTimer() overwrites it with kNoTimer, and the erase
    // would then find nothing.
    std::erase(ids_, id);
    cancelTimer(timers, id);
}

}  // namespace game::rules
