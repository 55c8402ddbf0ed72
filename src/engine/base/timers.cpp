#include "engine/base/timers.h"

#include <algorithm>
#include <utility>

namespace engine {

struct Timers::Entry {
    TimerId id = kNoTimer;  // ids rise in creation order: they break ties between timers due together
    Ticks due = 0;
    Ticks interval = 0;
    int iterations = 1;     // 0: forever
    int count = 0;
    bool paused = false;
    Ticks remaining = 0;  // while paused
    std::uint64_t ticket = 0;  // which queuing of this timer is its current one
    TimerCallback callback;
    std::any payload;
};

namespace {
// A repeating timer shorter than a millisecond would spin within one step forever.
constexpr Ticks kMinRepeat = kTicksPerMs;
}  // namespace

TimerId Timers::start(double delayMs, TimerCallback callback, int iterations, std::any payload) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->interval = std::max<Ticks>(0, ticksFromMs(delayMs));
    if (iterations != 1) entry->interval = std::max(kMinRepeat, entry->interval);
    entry->due = now_ + entry->interval;
    entry->iterations = std::max(0, iterations);
    entry->callback = std::move(callback);
    entry->payload = std::move(payload);
    entries_[entry->id] = entry;
    enqueue(*entry);
    return entry->id;
}

void Timers::enqueue(Entry& entry) {
    queue_.push({entry.due, entry.id, ++entry.ticket});
    dropStaleQueued();
}

bool Timers::isCurrent(const Entry& entry, const Queued& queued) {
    return !entry.paused && entry.ticket == queued.ticket;
}

// Cancelled timers leave their places behind until they come up; a game that keeps
// restarting long timers would pile them up, so past a margin the queue is rebuilt.
void Timers::dropStaleQueued() {
    if (queue_.size() <= 2 * entries_.size() + 64) return;
    std::vector<Queued> current;
    current.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) {
        if (!entry->paused) current.push_back({entry->due, id, entry->ticket});
    }
    queue_ = decltype(queue_)(LaterFirst{}, std::move(current));
}

bool Timers::cancel(TimerId id) { return entries_.erase(id) > 0; }

bool Timers::pause(TimerId id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second->paused) return false;
    it->second->paused = true;
    it->second->remaining = std::max<Ticks>(0, it->second->due - now_);
    return true;
}

bool Timers::resume(TimerId id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second->paused) return false;
    it->second->paused = false;
    it->second->due = now_ + it->second->remaining;
    enqueue(*it->second);
    return true;
}

bool Timers::isPending(TimerId id) const { return entries_.count(id) > 0; }

bool Timers::isPaused(TimerId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second->paused;
}

double Timers::remainingMs(TimerId id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return -1;
    const Entry& entry = *it->second;
    return msFromTicks(entry.paused ? entry.remaining : std::max<Ticks>(0, entry.due - now_));
}

std::any* Timers::payload(TimerId id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second->payload;
}

std::size_t Timers::pendingCount() const { return entries_.size(); }

void Timers::advanceToTicks(Ticks now) {
    while (!queue_.empty() && queue_.top().due <= now) {
        const Queued due = queue_.top();
        queue_.pop();
        const auto it = entries_.find(due.id);
        if (it == entries_.end() || !isCurrent(*it->second, due)) continue;
        const std::shared_ptr<Entry> next = it->second;
        // While a timer fires the clock reads its due time, so anything it starts is
        // scheduled from the exact moment it fired, not from the end of the step.
        now_ = std::max(now_, next->due);
        ++next->count;
        bool last = next->iterations != 0 && next->count >= next->iterations;
        if (last) {
            entries_.erase(next->id);
        } else {
            next->due += next->interval;
            enqueue(*next);
        }
        TimerEvent event{next->id, next->count, &next->payload};
        // The entry is kept alive by `next` even when the callback cancels it.
        if (next->callback) next->callback(event);
    }
    now_ = std::max(now_, now);
}

}  // namespace engine
