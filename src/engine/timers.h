#pragma once
// Timers on the engine's virtual clock. One-shot or repeating every n ms; each can be
// paused (keeping its remaining time), resumed and cancelled. Due timers fire in order of
// due time; a repeating timer is rescheduled from its due time, so it never drifts.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace engine {

using TimerId = std::uint64_t;  // 0 is never a timer
inline constexpr TimerId kNoTimer = 0;

struct TimerEvent {
    TimerId id = kNoTimer;
    int count = 0;         // how many times this timer has fired, this firing included
    std::any* payload = nullptr;  // the timer's own payload field, writable
};

using TimerCallback = std::function<void(TimerEvent&)>;

class Timers {
public:
    // Fires `callback` after `delayMs`, then every `delayMs` again until it has fired
    // `iterations` times; iterations 0 repeats until cancelled.
    TimerId start(double delayMs, TimerCallback callback, int iterations = 1, std::any payload = {});

    // Idempotent; safe from inside the timer's own callback (it then never fires again).
    bool cancel(TimerId id);
    bool pause(TimerId id);   // keeps the remaining time; false if not pending or already paused
    bool resume(TimerId id);  // due again after the remaining time from now

    bool isPending(TimerId id) const;  // started, not finished, not cancelled (paused counts)
    bool isPaused(TimerId id) const;
    double remainingMs(TimerId id) const;  // -1 when not pending
    std::any* payload(TimerId id);         // nullptr when not pending
    std::size_t pendingCount() const;

    double nowMs() const { return nowMs_; }
    // Moves the clock to `nowMs` and fires every timer due up to then, in due order.
    void advanceTo(double nowMs);

private:
    struct Entry;
    std::map<TimerId, std::shared_ptr<Entry>> entries_;
    TimerId nextId_ = 1;
    double nowMs_ = 0;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // No running timer is due before this; cancelling or pausing may leave it early, which
    // only costs a look.
    double earliestDueMs_ = kNever;
};

}  // namespace engine
