#include "game/shell/process.h"

#include <SDL.h>

#include <iostream>

#include "engine/window_size.h"
#include "game/shell/replay_setup.h"
#include "game/shell/session_recording.h"

namespace game {

namespace {

// The window's first size, fitted to the screen's usable area.
engine::WindowSize windowSize() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return engine::fittedWindowSize(0, 0);
    return engine::fittedWindowSize(usable.w, usable.h);
}

// The player's own session, recorded into the data directory (and the --record file).
int playRecorded(Application& app, const engine::CommandLine& cl) {
    SessionRecording recording(app);
    const std::filesystem::path last = rotateLastSession(app.engine().storage().documentsDir());
    if (!recording.addFile(last)) std::cerr << "brimble: cannot record the session into " << last.string() << '\n';
    if (cl.record && !recording.addFile(*cl.record)) {
        std::cerr << "brimble: cannot write the recording " << cl.record->string() << '\n';
        return 2;
    }
    app.start();
    int code = app.run();
    recording.finish();
    return code;
}

int playReplay(Application& app, const LoadedScript& script) {
    app.start();
    engine::ScriptPlayer player(app.engine(), script.commands);
    int code = app.run(&player);
    if (!player.ended()) {
        std::cerr << "brimble: the replay was stopped\n";
        return code;
    }
    return scriptExitCode(player.error());
}

}  // namespace

int runWindow(const engine::CommandLine& cl) {
    std::optional<LoadedScript> replay;
    if (cl.replay && !(replay = loadScript(*cl.replay))) return 2;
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
        std::optional<ReplaySetup> setup;
        if (replay) setup.emplace(replay->head, cl, options);
        Application app(options);
        code = replay ? playReplay(app, *replay) : playRecorded(app, cl);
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
