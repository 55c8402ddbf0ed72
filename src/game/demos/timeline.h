#pragma once
// The looping demonstrations of the help and the hint scenes, written as data: a timeline
// is a list of steps, each at a fixed time from the start of its cycle, and a sequencer
// plays it over and over. Every step time is counted from the cycle's start rather than
// from the end of the step before it, so a cycle never drifts by the frame on which a
// movement happened to end; the next cycle starts exactly `cycleMs` after the last.
//
// All timers and movements go through the scene's scope, so cancelling the scope stops
// every sequencer of the scene at once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scope.h"
#include "game/kit/game_context.h"

namespace game::demos {

class Sequencer;

enum class StepKind {
    place,     // put the actor at (x, y) at once
    show,
    hide,
    toFront,   // draw the actor above its siblings
    move,      // a straight movement to x and/or y over timeMs
    setImage,  // an image actor takes another file (same size)
    sound,     // a sound effect through playSound
    call,      // anything else the scene does at that moment
};

struct Step {
    double atMs = 0;  // from the start of the cycle
    StepKind kind = StepKind::call;
    std::string actor;
    std::optional<float> x, y;
    double timeMs = 0;
    std::string file;
    engine::SoundId SoundHandles::* sound = nullptr;
    bool laterCyclesOnly = false;  // skipped in the first cycle the sequencer plays
    std::function<void(Sequencer&)> call;
};

struct Timeline {
    double cycleMs = 0;  // the next cycle starts this long after the current one
    std::vector<Step> steps;
};

// Readable constructors for the rows of a timeline.
Step place(double atMs, std::string actor, float x, float y);
Step show(double atMs, std::string actor);
Step hide(double atMs, std::string actor);
Step toFront(double atMs, std::string actor);
Step moveTo(double atMs, std::string actor, float x, float y, double timeMs);
Step moveY(double atMs, std::string actor, float y, double timeMs);
Step setImage(double atMs, std::string actor, std::string file);
Step playEffect(double atMs, engine::SoundId SoundHandles::* sound);
Step callAt(double atMs, std::function<void(Sequencer&)> call);
// Marks a step to be skipped in the first cycle.
Step laterCycles(Step step);

using Actors = std::map<std::string, engine::DisplayObjectPtr>;

// Adds `object` to the actors under `role`, which also becomes its name in the state dump.
void cast(Actors& actors, const std::string& role, engine::DisplayObjectPtr object);

class Sequencer {
public:
    Sequencer(GameContext& ctx, engine::Scope& scope, Timeline timeline, Actors actors);
    ~Sequencer() { stop(); }
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // Starts the first cycle after `delayMs`; a running sequence is stopped first, so a
    // second start begins afresh. Cycles count on across restarts.
    void start(double delayMs = 0);
    // Cancels every timer and movement this sequencer started.
    void stop();
    int cyclesStarted() const { return cycles_; }

    // A repeating timer owned by this sequencer (stopped with it).
    engine::TimerId every(double intervalMs, int iterations, std::function<void()> tick);
    void cancel(engine::TimerId timer);

    engine::DisplayObjectPtr actor(const std::string& name) const;

private:
    GameContext& ctx_;
    engine::Scope& scope_;
    Timeline timeline_;
    Actors actors_;
    std::vector<engine::TimerId> timers_;
    std::vector<engine::TransitionId> transitions_;
    double cycleStartMs_ = 0;
    int cycles_ = 0;

    void beginCycle();
    void run(const Step& step);
    double delayUntil(double absoluteMs) const;
    void forgetFinished();
};

}  // namespace game::demos
