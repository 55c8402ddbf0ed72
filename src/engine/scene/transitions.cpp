#include "engine/scene/transitions.h"

#include <algorithm>
#include <utility>

namespace engine {

struct Transitions::Entry {
    TransitionId id = kNoTransition;
    std::weak_ptr<DisplayObject> object;
    TweenSpec desc;
    double startMs = 0;  // after the delay
    bool started = false;
    bool cancelled = false;
    float fromX = 0, fromY = 0, fromAlpha = 0, fromRotation = 0;
};

TransitionId Transitions::to(const DisplayObjectPtr& object, TweenSpec desc) {
    if (!object) return kNoTransition;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->object = object;
    entry->startMs = nowMs_ + std::max(0.0, desc.delayMs);
    entry->desc = std::move(desc);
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
        float t = e.desc.timeMs <= 0 ? 1.0f : static_cast<float>(std::min(1.0, (nowMs_ - e.startMs) / e.desc.timeMs));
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
        entries_.erase(entry->id);
        if (entry->desc.onComplete) entry->desc.onComplete();
    }
}

}  // namespace engine
