#pragma once
// Transitions move a display object's x, y, alpha and rotation linearly over a time,
// after a delay, then call a completion. They hold the object weakly: a removed object's
// transition simply ends without its completion. Their clock is whole ticks
// (clock_ticks.h), like the timers': a move that ends at a step's end ends in that step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/clock_ticks.h"
#include "engine/scene/display.h"

namespace engine {

using TransitionId = std::uint64_t;  // 0 is never a transition
inline constexpr TransitionId kNoTransition = 0;

struct TweenSpec {
    std::optional<float> x, y, alpha, rotation;  // targets; unset ones stay as they are
    double timeMs = 500;
    double delayMs = 0;
    std::function<void()> onComplete;
};

class Transitions {
public:
    TransitionId to(const DisplayObjectPtr& object, TweenSpec desc);
    bool cancel(TransitionId id);  // idempotent; the completion is not called
    bool isRunning(TransitionId id) const;
    std::size_t runningCount() const;

    // Advances every transition to `now`, then calls the completions of those that ended,
    // in the order they were started. The milliseconds are taken to the nearest tick.
    void advanceToTicks(Ticks now);
    void advanceTo(double nowMs) { advanceToTicks(ticksFromMs(nowMs)); }
    double nowMs() const { return msFromTicks(now_); }

private:
    struct Entry;
    std::map<TransitionId, std::shared_ptr<Entry>> entries_;
    TransitionId nextId_ = 1;
    Ticks now_ = 0;
};

}  // namespace engine
