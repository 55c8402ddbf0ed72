#include "engine/desktop/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/automation/script.h"
#include "engine/core/engine.h"
#include "engine/desktop/gamepad.h"
#include "engine/desktop/window_events.h"
#include "engine/desktop/window_typing.h"
#include "engine/desktop/window_size_report.h"
#include "engine/render/letterbox.h"
#include "engine/desktop/window_mode.h"
#include "engine/platform/storage.h"
#include "engine/render/renderer.h"
#include "engine/scene/input.h"

namespace engine {

namespace {

constexpr int kMaxStepsPerFrame = 5;  // after a stall the game slows rather than leaps

// A replay is watched, not played: the player's input does not reach the game...
bool isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && e.window.event != SDL_WINDOWEVENT_EXPOSED &&
                   e.window.event != SDL_WINDOWEVENT_SHOWN && e.window.event != SDL_WINDOWEVENT_CLOSE;
        default:
            return false;
    }
}

// ...except Escape (or the gamepad's B, its Escape), or closing the window, which stops it.
bool stopsReplay(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) ||
           (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) ||
           (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// For the start-up benchmark: with BRIMBLE_EXIT_AFTER_FIRST_FRAME set, the moment the first
// frame is presented (CLOCK_MONOTONIC, ns) goes to standard output and the game ends.
class FirstFrameReport {
public:
    bool pending() const { return wanted_; }
    void printNow() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        wanted_ = false;
    }

private:
    bool wanted_ = std::getenv("BRIMBLE_EXIT_AFTER_FIRST_FRAME") != nullptr;
};

// Wall time into steps: each frame runs the steps owed since the last, at most
// kMaxStepsPerFrame (after a stall the game slows rather than leaps).
class StepClock {
public:
    // Adds the wall time since the last call to what is owed.
    void catchUp() {
        const Uint64 now = SDL_GetPerformanceCounter();
        owedMs_ += static_cast<double>(now - last_) * 1000.0 / static_cast<double>(frequency_);
        last_ = now;
        taken_ = 0;
    }
    // Whether another step is due in this frame; if so it counts as taken.
    bool takeStep() {
        if (owedMs_ < kStepMs || taken_ == kMaxStepsPerFrame) return false;
        owedMs_ -= kStepMs;
        ++taken_;
        return true;
    }
    // After the frame's steps: a full batch forgets what is still owed.
    void endFrame() {
        if (taken_ == kMaxStepsPerFrame) owedMs_ = 0;
    }
    // Waits without spinning: an event wakes it at once and stays queued for the next poll.
    void sleepUntilNextStep() const {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double sinceMs = static_cast<double>(now - last_) * 1000.0 / static_cast<double>(frequency_);
        const double untilNextMs = kStepMs - (owedMs_ + sinceMs);
        if (untilNextMs >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(untilNextMs));
    }

private:
    Uint64 frequency_ = SDL_GetPerformanceFrequency();
    Uint64 last_ = SDL_GetPerformanceCounter();
    double owedMs_ = 0;
    int taken_ = 0;  // steps taken in this frame
};

enum class Flow { goOn, quit, stop };

// The events waiting: the game's input, or, in a replay, only what stops it.
Flow pollEvents(Engine& engine, WindowEvents& events, ScriptPlayer* replay) {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        if (replay) {
            if (stopsReplay(e)) return Flow::stop;
            if (isPlayerInput(e)) {
                engine.renderer().invalidate();  // a restored window wants its picture again
                continue;
            }
        }
        if (!events.handle(e)) quit = true;
    }
    return quit ? Flow::quit : Flow::goOn;
}

// Runs the steps that are due: the game's own, or the replay's (false when it has ended, or
// the game has quit).
bool runDueSteps(Engine& engine, StepClock& clock, ScriptPlayer* replay) {
    clock.catchUp();
    while (clock.takeStep()) {
        if (!replay) {
            engine.step();
            if (engine.hasQuit()) return false;  // the game has delivered its own exit
        } else if (!replay->advance()) {
            return false;
        }
    }
    clock.endFrame();
    return true;
}

void closeGame(Engine& engine) {
    engine.postAppEvent(AppEvent::exit);
    engine.step();
}

}  // namespace

int runWindowLoop(Engine& engine, SDL_Window* window, ScriptPlayer* replay) {
    FirstFrameReport firstFrameReport;
    Gamepads pads(engine);
    WindowEvents events(engine, window, pads);
    WindowTyping typing(engine, window);
    StepClock clock;
    reportWindowSize(window, engine.renderer());
    for (;;) {
        const Flow flow = pollEvents(engine, events, replay);
        if (flow == Flow::stop) return 0;
        if (flow == Flow::quit) {
            closeGame(engine);
            return 0;
        }
        // The player's input acts at once, as the start of the next step, and is shown at
        // once, before the steps that are due run (they draw their own frame after).
        const bool shownAhead = !replay && engine.deliverInputNow() && !events.minimised() && engine.render();
        if (!runDueSteps(engine, clock, replay)) return 0;
        typing.follow();
        if (events.minimised()) {
            SDL_Delay(50);
            continue;
        }
        // Only a changed picture is drawn and presented. Then the loop sleeps until the next
        // step is due or an event arrives (a vsynced present has mostly waited already).
        const bool shown = engine.render() || shownAhead;
        if (shown && firstFrameReport.pending()) {
            firstFrameReport.printNow();
            closeGame(engine);
            return 0;
        }
        clock.sleepUntilNextStep();
    }
}

}  // namespace engine
