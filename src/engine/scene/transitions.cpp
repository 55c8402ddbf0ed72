/*
 * Moves display objects towards their targets on a clock counted in whole ticks. Starting a move
 * only files an entry under a growing id; the object first changes at an advance that reaches the
 * entry's start. An advance drops entries whose object is gone, moves those past their delay and
 * gathers the ones that reached their end. Completions then run from that separate list, so they
 * may start or cancel moves without disturbing the walk over the map.
 */
#include "engine/scene/transitions.h"

#include <algorithm>
#include <utility>

namespace engine {

struct Transitions::Entry {
    TransitionId id = kNoTransition;
    std::weak_ptr<DisplayObject> object;
    TweenSpec desc;
    Ticks start = 0;  // after the delay
    Ticks duration = 0;
    bool started = false;
    bool cancelled = false;
    float fromX = 0, fromY = 0, fromAlpha = 0, fromRotation = 0;
};

TransitionId Transitions::to(const DisplayObjectPtr& object, TweenSpec desc) {
    if (!object) return kNoTransition;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->object = object;
    entry->start = now_ + std::max<Ticks>(0, ticksFromMs(desc.delayMs));
    entry->duration = std::max<Ticks>(0, ticksFromMs(desc.timeMs));
    entry->desc = std::move(desc);
    entries_[entry->id] = entry;
    return entry->id;
}

bool Transitions::cancel(TransitionId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    // An advance under way may still hold this entry in its finished list, and only the flag makes
    // it skip the completion.
    it->second->cancelled = true;
    entries_.erase(it);
    return true;
}

bool Transitions::isRunning(TransitionId id) const { return entries_.count(id) > 0; }

std::size_t Transitions::runningCount() const { return entries_.size(); }

namespace {

float lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void Transitions::advanceToTicks(Ticks now) {
    // An earlier `now` leaves the clock where it is, so `elapsed` below is never negative.
    now_ = std::max(now_, now);
    std::vector<std::shared_ptr<Entry>> finished;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = *it->second;
        auto object = e.object.lock();
        if (!object || object->isRemoved()) {  // the target went away: end silently
            it = entries_.erase(it);
            continue;
        }
        if (now_ < e.start) {
            ++it;
            continue;
        }
        if (!e.started) {  // the start values are the object's own when the move begins
            e.started = true;
            e.fromX = object->x;
            e.fromY = object->y;
            e.fromAlpha = object->alpha;
            e.fromRotation = object->rotation;
        }
        const Ticks elapsed = now_ - e.start;
        // A zero duration takes the first branch and so never divides by zero. With a duration of
        // 8 ticks and 2 elapsed, t is 0.25, and x going from 100 to 200 stands at 125.
        float t = elapsed >= e.duration ? 1.0f : static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(e.duration));
        if (e.desc.x) object->x = lerp(e.fromX, *e.desc.x, t);
        if (e.desc.y) object->y = lerp(e.fromY, *e.desc.y, t);
        if (e.desc.alpha) object->alpha = lerp(e.fromAlpha, *e.desc.alpha, t);
        if (e.desc.rotation) object->rotation = lerp(e.fromRotation, *e.desc.rotation, t);
        if (t >= 1.0f) finished.push_back(it->second);  // stays cancellable until its completion
        ++it;
    }
    // Completions run after every transition has moved; one may cancel another that
    // finished in the same step, which then gets no completion.
    for (auto& entry : finished) {
        if (entry->cancelled) continue;
        // Erased before the call, so inside its own completion the move no longer counts as
        // running.
        entries_.erase(entry->id);
        if (entry->desc.onComplete) entry->desc.onComplete();
    }
}

}  // namespace engine
