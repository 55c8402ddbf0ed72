#pragma once
// Transitions move a display object's x, y, alpha and rotation linearly over a time,
// after a delay, then call a completion. They hold the object weakly: a removed object's
// transition simply ends without its completion.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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

    // Advances every transition to `nowMs`, then calls the completions of those that ended,
    // in the order they were started.
    void advanceTo(double nowMs);
    double nowMs() const { return nowMs_; }

private:
    struct Entry;
    std::map<TransitionId, std::shared_ptr<Entry>> entries_;
    TransitionId nextId_ = 1;
    double nowMs_ = 0;
};

}  // namespace engine
