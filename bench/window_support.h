#pragma once
// Shared by the window benchmarks: they need an X display (run them under xvfb-run), and
// the bare window opens at the size the game picks for this screen.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/desktop/window_size.h"
#include "game/content_size.h"

namespace bench {

inline bool haveDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return false;
}

inline engine::WindowSize gameWindowSize() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Rect usable{0, 0, 0, 0};
    engine::WindowSize size = SDL_GetDisplayUsableBounds(0, &usable) == 0
                                  ? engine::fittedWindowSize(game::kContentSize, usable.w, usable.h)
                                  : engine::fittedWindowSize(game::kContentSize, 0, 0);
    SDL_Quit();
    return size;
}

inline std::vector<std::string> bareWindowArgs(const std::string& mode) {
    const engine::WindowSize size = gameWindowSize();
    return {BRIMBLE_BARE_WINDOW, mode, std::to_string(size.width), std::to_string(size.height)};
}

// Both sides run without a sound card, as on a test machine.
inline std::vector<std::string> windowEnv() {
    return {"SDL_AUDIODRIVER=dummy", std::string("BRIMBLE_ASSETS=") + BRIMBLE_ASSET_DIR};
}

}  // namespace bench
