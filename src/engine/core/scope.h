#pragma once
// A scope owns the timers, transitions and physics bodies started through it and cancels or
// removes all of them at once (and when it is destroyed), so no callback outlives its owner.
// Each scene has one; a component may have its own.
#include <vector>

#include "engine/scene/physics.h"
#include "engine/base/timers.h"
#include "engine/scene/transitions.h"

namespace engine {

class Services;

class Scope {
public:
    explicit Scope(Services& services) : services_(services) {}
    ~Scope() { cancelAll(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    TimerId timer(double delayMs, TimerCallback callback, int iterations = 1, std::any payload = {});
    TransitionId transition(const DisplayObjectPtr& object, TweenSpec desc);
    BodyId body(const DisplayObjectPtr& object, const BodySpec& desc);

    // Cancels every timer and transition of this scope and removes its bodies.
    void cancelAll();
    void cancelTimersAndTransitions();

    std::size_t pendingTimers() const;       // of this scope, still pending
    std::size_t runningTransitions() const;  // of this scope, still running
    Services& services() const { return services_; }  // the engine's, which the scope works on

private:
    Services& services_;
    std::vector<TimerId> timers_;
    std::vector<TransitionId> transitions_;
    std::vector<BodyId> bodies_;
};

}  // namespace engine
