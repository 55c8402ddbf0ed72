#include "engine/desktop/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/desktop/desktop_settings.h"
#include "engine/core/engine.h"
#include "engine/desktop/gamepad.h"
#include "engine/render/letterbox.h"
#include "engine/desktop/window_mode.h"
#include "engine/automation/script.h"
#include "engine/platform/storage.h"
#include "engine/render/renderer.h"
#include "engine/scene/input.h"

namespace engine {

namespace {

constexpr int kMaxStepsPerFrame = 5;  // after a stall the game slows rather than leaps

// The letterbox in window coordinates, where the mouse is reported (on a high-density
// screen the renderer's pixels are finer, in the same proportions).
Letterbox windowLetterbox(SDL_Window* window) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    return letterboxFor(w, h);
}

Vec2 toContent(SDL_Window* window, int px, int py) {
    return windowLetterbox(window).toContent(static_cast<float>(px), static_cast<float>(py));
}

// A press on a margin reaches nothing: the content is not there.
bool onContent(SDL_Window* window, int px, int py) {
    return windowLetterbox(window).contains(static_cast<float>(px), static_cast<float>(py));
}

KeyPress keyPressOf(const SDL_KeyboardEvent& e) {
    KeyPress key;
    key.name = SDL_GetKeyName(e.keysym.sym);
    key.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    key.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    key.alt = (e.keysym.mod & KMOD_ALT) != 0;
    key.repeat = e.repeat != 0;
    return key;
}

// Waits without spinning: an event wakes it at once and stays queued for the next poll.
void sleepUntilNextStep(Uint64 lastCount, double owedMs, Uint64 frequency) {
    Uint64 now = SDL_GetPerformanceCounter();
    double sinceMs = static_cast<double>(now - lastCount) * 1000.0 / static_cast<double>(frequency);
    double untilNextMs = kStepMs - (owedMs + sinceMs);
    if (untilNextMs >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(untilNextMs));
}

// A replay is watched, not played: the player's input does not reach the game...
bool isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_KEYDOWN:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && e.window.event != SDL_WINDOWEVENT_EXPOSED &&
                   e.window.event != SDL_WINDOWEVENT_SHOWN && e.window.event != SDL_WINDOWEVENT_CLOSE;
        default:
            return false;
    }
}

// ...except Escape, or closing the window, which stops it.
bool stopsReplay(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) ||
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

}  // namespace

int runWindowLoop(Engine& engine, SDL_Window* window, ScriptPlayer* replay) {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double owedMs = 0;
    bool mouseDown = false;
    bool minimised = false;
    FirstFrameReport firstFrameReport;
    Gamepads pads(engine);
    for (;;) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            if (replay) {
                if (stopsReplay(e)) return 0;
                if (isPlayerInput(e)) {
                    engine.renderer().invalidate();  // a restored window wants its picture again
                    continue;
                }
            }
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !mouseDown && onContent(window, e.button.x, e.button.y)) {
                        mouseDown = true;
                        Vec2 p = toContent(window, e.button.x, e.button.y);
                        engine.postTouch(TouchPhase::began, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) {
                        Vec2 p = toContent(window, e.motion.x, e.motion.y);
                        engine.postTouch(TouchPhase::moved, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        Vec2 p = toContent(window, e.button.x, e.button.y);
                        engine.postTouch(TouchPhase::ended, p.x, p.y);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (isFullscreenKey(e.key)) {  // the window's own: the game never sees it
                        if (!e.key.repeat) toggleFullscreen(window, engine.storage().documentsPath(kDesktopSettingsFile));
                    } else if (e.key.keysym.sym != SDLK_UNKNOWN) {
                        engine.postKey(keyPressOf(e.key));
                    }
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            quit = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            if (!minimised) {
                                minimised = true;
                                engine.postWindowEvent(WindowEvent::minimized);
                            }
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            if (minimised) {
                                minimised = false;
                                engine.postWindowEvent(WindowEvent::restored);
                            }
                            engine.renderer().invalidate();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            engine.postWindowEvent(WindowEvent::focusLost);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine.postWindowEvent(WindowEvent::focusGained);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            engine.renderer().resize(e.window.data1, e.window.data2);
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SHOWN:
                            engine.renderer().invalidate();  // the window lost its picture
                            break;
                        case SDL_WINDOWEVENT_LEAVE:
                            // The button was let go outside the window, so its release never
                            // reached us: the touch ends as cancelled. (While the button is
                            // held, SDL keeps the mouse captured and the release still arrives.)
                            if (mouseDown && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
                                mouseDown = false;
                                engine.postTouch(TouchPhase::cancelled, -1, -1);
                            }
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    pads.handle(e);
                    break;
            }
        }
        if (quit) {
            engine.postAppEvent(AppEvent::exit);
            engine.step();
            return 0;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        owedMs += static_cast<double>(now - last) * 1000.0 / static_cast<double>(frequency);
        last = now;
        int steps = 0;
        while (owedMs >= kStepMs && steps < kMaxStepsPerFrame) {
            if (!replay) {
                engine.step();
            } else if (!replay->advance()) {
                return 0;
            }
            owedMs -= kStepMs;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame) owedMs = 0;
        if (minimised) {
            SDL_Delay(50);
            continue;
        }
        // Only a changed picture is drawn and presented. Then the loop sleeps until the next
        // step is due or an event arrives (a vsynced present has mostly waited already).
        if (engine.render() && firstFrameReport.pending()) {
            firstFrameReport.printNow();
            engine.postAppEvent(AppEvent::exit);
            engine.step();
            return 0;
        }
        sleepUntilNextStep(last, owedMs, frequency);
    }
}

}  // namespace engine
