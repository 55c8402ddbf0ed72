/*
 * Moves display objects towards their targets on a clock of fractional milliseconds. A new move
 * waits in a map ordered by id, and its object is touched only by an advance that reaches its
 * start. One advance first moves everything that is due, then runs the completions of the moves
 * that ended, in id order. The shared entries outlive their removal from the map, so completions
 * can cancel one another while the finished list is being walked.
 */
#include "transitions.h"

#include <algorithm>
#include <utility>

namespace engine {

struct Transitions::Entry {
    TransitionId id = kNoTransition;
    std::weak_ptr<DisplayObject> object;
    TweenSpec spec;
    double startMs = 0;  // after the delay
    bool started = false;
    bool cancelled = false;
    // Filled at the first advance that reaches `startMs`, so changes made to the object during the
    // delay are kept.
    float fromX = 0, fromY = 0, fromAlpha = 0, fromRotation = 0;
};

TransitionId Transitions::to(const DisplayObjectPtr& object, TweenSpec spec) {
    if (!object) return kNoTransition;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->object = object;
    // A negative delay counts as none. The result is a time on this clock, not an offset.
    entry->startMs = nowMs_ + std::max(0.0, spec.delayMs);
    entry->spec = std::move(spec);
    entries_[entry->id] = entry;
    return entry->id;
}

bool Transitions::cancel(TransitionId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    it->second->cancelled = true;
    entries_.erase(it);
    return true;
}

bool Transitions::isRunning(TransitionId id) const { return entries_.count(id) > 0; }

std::size_t Transitions::runningCount() const { return entries_.size(); }

namespace {

float lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void Transitions::advanceTo(double nowMs) {
    nowMs_ = std::max(nowMs_, nowMs);
    std::vector<std::shared_ptr<Entry>> finished;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = *it->second;
        auto object = e.object.lock();
        if (!object || object->isRemoved()) {  // the target went away: end silently
            it = entries_.erase(it);
            continue;
        }
        if (nowMs_ < e.startMs) {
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
        // Zero or negative times jump straight to the target. Otherwise a move of 500 ms begun at
        // 1000 has t = 0.25 at 1125, and min holds t at 1 when the step overshoots the end.
        float t = e.spec.timeMs <= 0 ? 1.0f : static_cast<float>(std::min(1.0, (nowMs_ - e.startMs) / e.spec.timeMs));
        if (e.spec.x) object->x = lerp(e.fromX, *e.spec.x, t);
        if (e.spec.y) object->y = lerp(e.fromY, *e.spec.y, t);
        if (e.spec.alpha) object->alpha = lerp(e.fromAlpha, *e.spec.alpha, t);
        if (e.spec.rotation) object->rotation = lerp(e.fromRotation, *e.spec.rotation, t);
        if (t >= 1.0f) finished.push_back(it->second);  // stays cancellable until its completion
        ++it;
    }
    // Completions run after every transition has moved; one may cancel another that
    // finished in the same step, which then gets no completion.
    for (auto& entry : finished) {
        if (entry->cancelled) continue;
        // Taken out first, so a completion that asks about its own id finds it no longer running.
        entries_.erase(entry->id);
        if (entry->spec.onComplete) entry->spec.onComplete();
    }
}

}  // namespace engine
