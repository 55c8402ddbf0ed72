#pragma once
// Timers on the engine's virtual clock. One-shot or repeating every n ms; each can be
// paused (keeping its remaining time), resumed and cancelled. Due timers fire in order of
// due time; a repeating timer is rescheduled from its due time, so it never drifts. The
// clock and the due times are whole ticks (clock_ticks.h): a timer due at a step's end
// fires in that step.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <vector>

#include "engine/base/clock_ticks.h"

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

    double nowMs() const { return msFromTicks(now_); }
    Ticks nowTicks() const { return now_; }
    // Moves the clock to `now` and fires every timer due up to then, in due order: a timer
    // due exactly at `now` fires. The milliseconds are taken to the nearest tick.
    void advanceToTicks(Ticks now);
    void advanceTo(double nowMs) { advanceToTicks(ticksFromMs(nowMs)); }

private:
    struct Entry;
    // A timer's place in the queue: its due time when queued, and which queuing of the
    // timer this is. A queued place whose timer was since cancelled, paused, fired or
    // queued again no longer matches the timer, and is dropped when it comes up.
    struct Queued {
        Ticks due;
        TimerId id;
        std::uint64_t ticket;
    };
    struct LaterFirst {
        bool operator()(const Queued& a, const Queued& b) const {
            return a.due != b.due ? a.due > b.due : a.id > b.id;
        }
    };
    void enqueue(Entry& entry);
    static bool isCurrent(const Entry& entry, const Queued& queued);
    void dropStaleQueued();

    std::map<TimerId, std::shared_ptr<Entry>> entries_;
    // Earliest due first, ties in creation order: the order timers fire in.
    std::priority_queue<Queued, std::vector<Queued>, LaterFirst> queue_;
    TimerId nextId_ = 1;
    Ticks now_ = 0;
};

}  // namespace engine
