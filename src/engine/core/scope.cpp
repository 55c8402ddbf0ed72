/*
 * Starts timers, transitions and bodies in the shared services and records each id they return, so
 * cancelling can walk the lists and reach work of this scope only. The lists may still hold ids of
 * finished work, so the counts ask the service about each id instead of using the list size.
 */
#include "engine/core/scope.h"

#include <algorithm>

#include "engine/core/services.h"

namespace engine {

namespace {

// Drops the handles of finished work now and then, so a long-lived scope with a
// repeating stream of one-shot timers does not grow without bound.
template <typename Id, typename Alive>
void prune(std::vector<Id>& ids, Alive alive) {
    // Below 64 ids nothing is scanned. At 64 with 60 finished, 4 stay and the next scan waits for
    // 60 more; if all are alive, every later start scans again.
    if (ids.size() < 64) return;
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](Id id) { return !alive(id); }), ids.end());
}

}  // namespace

TimerId Scope::timer(double delayMs, TimerCallback callback, int iterations, std::any payload) {
    prune(timers_, [this](TimerId id) { return services_.timers().isPending(id); });
    TimerId id = services_.timers().start(delayMs, std::move(callback), iterations, std::move(payload));
    timers_.push_back(id);
    return id;
}

TransitionId Scope::transition(const DisplayObjectPtr& object, TweenSpec desc) {
    prune(transitions_, [this](TransitionId id) { return services_.transitions().isRunning(id); });
    TransitionId id = services_.transitions().to(object, std::move(desc));
    // A refused start yields no id worth keeping; the caller still receives kNoTransition.
    if (id != kNoTransition) transitions_.push_back(id);
    return id;
}

BodyId Scope::body(const DisplayObjectPtr& object, const BodySpec& desc) {
    prune(bodies_, [this](BodyId id) { return services_.physics().exists(id); });
    BodyId id = services_.physics().addBody(object, desc);
    if (id != kNoBody) bodies_.push_back(id);
    return id;
}

void Scope::cancelTimersAndTransitions() {
    // Ids that finished since the last prune are passed to cancel as well.
    for (TimerId id : timers_) services_.timers().cancel(id);
    timers_.clear();
    for (TransitionId id : transitions_) services_.transitions().cancel(id);
    transitions_.clear();
}

void Scope::cancelAll() {
    cancelTimersAndTransitions();
    for (BodyId id : bodies_) services_.physics().removeBody(id);
    bodies_.clear();
}

std::size_t Scope::pendingTimers() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [this](TimerId id) { return services_.timers().isPending(id); }));
}

std::size_t Scope::runningTransitions() const {
    return static_cast<std::size_t>(std::count_if(transitions_.begin(), transitions_.end(), [this](TransitionId id) {
        return services_.transitions().isRunning(id);
    }));
}

}  // namespace engine
