#include "game/shell/process.h"

#include <SDL.h>

#include <iostream>

#include "engine/window_size.h"

namespace game {

namespace {

// The window's first size, fitted to the screen's usable area.
engine::WindowSize windowSize() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return engine::fittedWindowSize(0, 0);
    return engine::fittedWindowSize(usable.w, usable.h);
}

}  // namespace

int runWindow(const engine::CommandLine& cl) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "brimble: cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    const engine::WindowSize size = windowSize();
    SDL_Window* window = SDL_CreateWindow("Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "brimble: cannot open a window: " << SDL_GetError() << '\n';
        SDL_Quit();
        return 1;
    }
    int code = 0;
    try {
        ApplicationOptions options = optionsFrom(cl);
        options.window = window;
        Application app(options);
        app.start();
        code = app.run();
    } catch (...) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        throw;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace game
