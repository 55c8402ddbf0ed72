/*
 * Plays a timeline by setting one timer for each step at the start of a cycle, plus a last one
 * that begins the next cycle. When a step's timer fires, run looks up the actor by name and
 * applies the change. The ids of timers and transitions are kept so that stop can cancel this
 * sequencer's own work and leave the rest of the scope alone. The callbacks hold a bare this and
 * the destructor calls stop, so the scope must outlive the sequencer.
 */
#include "game/demos/timeline.h"

#include <algorithm>

#include "game/kit/sound.h"

namespace game::demos {

namespace {

Step makeStep(double atMs, StepKind kind, std::string actor) {
    Step step;
    step.atMs = atMs;
    step.kind = kind;
    step.actor = std::move(actor);
    return step;
}

}  // namespace

Step place(double atMs, std::string actor, float x, float y) {
    Step step = makeStep(atMs, StepKind::place, std::move(actor));
    step.x = x;
    step.y = y;
    return step;
}

Step show(double atMs, std::string actor) { return makeStep(atMs, StepKind::show, std::move(actor)); }
Step hide(double atMs, std::string actor) { return makeStep(atMs, StepKind::hide, std::move(actor)); }
Step toFront(double atMs, std::string actor) { return makeStep(atMs, StepKind::toFront, std::move(actor)); }

Step moveTo(double atMs, std::string actor, float x, float y, double timeMs) {
    Step step = makeStep(atMs, StepKind::move, std::move(actor));
    step.x = x;
    step.y = y;
    step.timeMs = timeMs;
    return step;
}

// Leaves x unset, so the tween is given only a y to move to.
Step moveY(double atMs, std::string actor, float y, double timeMs) {
    Step step = makeStep(atMs, StepKind::move, std::move(actor));
    step.y = y;
    step.timeMs = timeMs;
    return step;
}

Step setImage(double atMs, std::string actor, std::string file) {
    Step step = makeStep(atMs, StepKind::setImage, std::move(actor));
    step.file = std::move(file);
    return step;
}

// Holds a pointer to the member, so the sound handle is read from the session when the step plays,
// not when the timeline is built.
Step playEffect(double atMs, engine::SoundId SoundHandles::* sound) {
    Step step = makeStep(atMs, StepKind::sound, "");
    step.sound = sound;
    return step;
}

Step callAt(double atMs, std::function<void(Sequencer&)> call) {
    Step step = makeStep(atMs, StepKind::call, "");
    step.call = std::move(call);
    return step;
}

Step laterCycles(Step step) {
    step.laterCyclesOnly = true;
    return step;
}

// The object must not be null, as its name is set first. A second object under the same role
// replaces the first in the map.
void cast(Actors& actors, const std::string& role, engine::DisplayObjectPtr object) {
    object->name = role;
    actors[role] = std::move(object);
}

Sequencer::Sequencer(GameContext& ctx, engine::Scope& scope, Timeline timeline, Actors actors)
    : ctx_(ctx), scope_(scope), timeline_(std::move(timeline)), actors_(std::move(actors)) {}

// cycles_ is not reset, so after a restart the steps marked by laterCycles play even in the first
// new cycle.
void Sequencer::start(double delayMs) {
    stop();
    cycleStartMs_ = scope_.services().nowMs() + delayMs;
    timers_.push_back(scope_.timer(delayMs, [this](engine::TimerEvent&) { beginCycle(); }));
}

// The engine is reached through the scope, never the context: at shutdown the scenes are
// discarded after the context has gone.
void Sequencer::stop() {
    for (engine::TimerId timer : timers_) scope_.services().timers().cancel(timer);
    for (engine::TransitionId transition : transitions_) scope_.services().transitions().cancel(transition);
    timers_.clear();
    transitions_.clear();
}

engine::TimerId Sequencer::every(double intervalMs, int iterations, std::function<void()> tick) {
    engine::TimerId timer = scope_.timer(intervalMs, [tick = std::move(tick)](engine::TimerEvent&) { tick(); },
                                         iterations);
    timers_.push_back(timer);
    return timer;
}

// The id stays in timers_ until forgetFinished or stop clears it.
void Sequencer::cancel(engine::TimerId timer) { scope_.services().timers().cancel(timer); }

engine::DisplayObjectPtr Sequencer::actor(const std::string& name) const {
    auto found = actors_.find(name);
    return found == actors_.end() ? nullptr : found->second;
}

// With a cycle start of 1000, a step at 500 and the clock at 1016, the wait is 484; a moment
// already past gives 0.
double Sequencer::delayUntil(double absoluteMs) const { return std::max(0.0, absoluteMs - scope_.services().nowMs()); }

// Without this the id lists would grow with every cycle of a demonstration left running.
void Sequencer::forgetFinished() {
    auto& timers = scope_.services().timers();
    auto& transitions = scope_.services().transitions();
    std::erase_if(timers_, [&](engine::TimerId id) { return !timers.isPending(id); });
    std::erase_if(transitions_, [&](engine::TransitionId id) { return !transitions.isRunning(id); });
}

void Sequencer::beginCycle() {
    forgetFinished();
    ++cycles_;
    const bool firstCycle = cycles_ == 1;
    for (std::size_t index = 0; index < timeline_.steps.size(); ++index) {
        const Step& step = timeline_.steps[index];
        if (step.laterCyclesOnly && firstCycle) continue;
        timers_.push_back(scope_.timer(delayUntil(cycleStartMs_ + step.atMs),
                                       [this, index](engine::TimerEvent&) { run(timeline_.steps[index]); }));
    }
    timers_.push_back(scope_.timer(delayUntil(cycleStartMs_ + timeline_.cycleMs), [this](engine::TimerEvent&) {
        // Adds the length to the planned start instead of reading the clock, so a late timer does
        // not push later cycles back.
        cycleStartMs_ += timeline_.cycleMs;
        beginCycle();
    }));
}

void Sequencer::run(const Step& step) {
    // Null for an unknown role; the cases that need an actor then do nothing.
    engine::DisplayObjectPtr target = actor(step.actor);
    switch (step.kind) {
    case StepKind::place:
        if (!target) return;
        if (step.x) target->x = *step.x;
        if (step.y) target->y = *step.y;
        return;
    case StepKind::show:
        if (target) target->isVisible = true;
        return;
    case StepKind::hide:
        if (target) target->isVisible = false;
        return;
    case StepKind::toFront:
        if (target) target->toFront();
        return;
    // If the timers' clock reads 2500 and the transitions' clock 2490, the delay is 10 ms.
    case StepKind::move: {
        if (!target) return;
        engine::TweenSpec desc;
        desc.x = step.x;
        desc.y = step.y;
        desc.timeMs = step.timeMs;
        // Timers fire at their exact due time inside a step, while transitions count from
        // the end of the last step: start the move at the moment this step is due.
        desc.delayMs = std::max(0.0, scope_.services().nowMs() - scope_.services().transitions().nowMs());
        transitions_.push_back(scope_.transition(target, std::move(desc)));
        return;
    }
    case StepKind::setImage:
        // An actor that is missing or is no image fails the cast and is left alone.
        if (auto image = std::dynamic_pointer_cast<engine::Image>(target)) image->file = step.file;
        return;
    case StepKind::sound:
        if (step.sound) anim::playSound(ctx_, ctx_.session.sounds.*step.sound, 0);
        return;
    case StepKind::call:
        // Passes the sequencer itself, so the call can start timers with every or look up actors.
        if (step.call) step.call(*this);
        return;
    }
}

}  // namespace game::demos
