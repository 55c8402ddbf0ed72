#pragma once
// What a layer above the core does at fixed points of every step (the ui's focus ring and
// alerts), in the order the step reaches them. The engine does not own them.
#include "engine/base/geometry.h"

namespace engine {

enum class TouchPhase;  // scene/input.h

class StepHooks {
public:
    virtual ~StepHooks() = default;
    // A touch posted from outside (the pointer, the script) is about to be delivered, its
    // phase at `at` (content units).
    virtual void pointerUsed(TouchPhase /*phase*/, Vec2 /*at*/) {}
    // The step's queued input has been delivered; the clock has not moved yet.
    virtual void inputDelivered() {}
    // The last work of the step, after the clock's (timers, transitions, scenes, physics,
    // network).
    virtual void stepEnded() {}
};

}  // namespace engine
