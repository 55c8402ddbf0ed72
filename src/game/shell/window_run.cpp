#include "game/shell/process.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/platform/assets.h"
#include "engine/desktop/desktop_settings.h"
#include "engine/render/letterbox.h"
#include "engine/base/quiet_stderr.h"
#include "engine/platform/storage.h"
#include "engine/desktop/window_mode.h"
#include "engine/desktop/window_size.h"
#include "game/shell/replay_setup.h"
#include "game/shell/session_recording.h"
#include "engine/automation/command_line.h"

namespace game {

namespace {

constexpr const char* kWindowIcon = "desktop/window-icon.png";

// The window's first size, fitted to the screen's usable area.
engine::WindowSize windowSize() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return engine::fittedWindowSize(0, 0);
    return engine::fittedWindowSize(usable.w, usable.h);
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// SDL falls back to an invisible off-screen "display" when there is no real one, and the
// game would run on unseen; that is no window for a player. Asked for by name through
// SDL_VIDEODRIVER, it is allowed.
bool isInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
           !isSet("SDL_VIDEODRIVER");
}

// Opens the video subsystem, or says in one line why there is no window; false then.
bool openVideo() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        std::cerr << "brimble: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "--headless runs without one\n";
        return false;
    }
    int status = 0;
    {
        engine::QuietStderr quiet;  // the window system's client libraries say why at length
        status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (status != 0) {
        std::cerr << "brimble: cannot open a window: " << SDL_GetError() << '\n';
        return false;
    }
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        const char* display = std::getenv("DISPLAY");
        std::cerr << "brimble: cannot open a window: the display " << (isSet("DISPLAY") ? display : "")
                  << (isSet("DISPLAY") ? " " : "") << "cannot be reached\n";
        SDL_Quit();
        return false;
    }
    return true;
}

// Full screen when asked on the command line, else as chosen last time.
bool startsFullscreen(const engine::CommandLine& cl) {
    if (cl.fullscreen) return *cl.fullscreen;
    const std::filesystem::path documents = cl.dataDir ? *cl.dataDir : engine::Storage::defaultDocumentsDir();
    return engine::loadDesktopSettings(documents / engine::kDesktopSettingsFile).fullscreen;
}

// The game's icon for the window manager's title bar and task switcher; a window without
// one is no failure.
void setWindowIcon(SDL_Window* window) {
    std::filesystem::path file;
    try {
        file = engine::Assets(engine::Assets::defaultDirectory()).resolve(kWindowIcon);
    } catch (const engine::AssetError&) {
        return;
    }
    if (SDL_Surface* icon = IMG_Load(file.c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

SDL_Window* openWindow(const engine::CommandLine& cl) {
    const engine::WindowSize size = windowSize();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (startsFullscreen(cl)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow("Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
}

// Once the renderer exists: making an accelerated one may have SDL create the system
// window anew, and the new one would not carry what was set on the first.
void dressWindow(SDL_Window* window) {
    SDL_SetWindowMinimumSize(window, engine::kMinimumWindowWidth, engine::kMinimumWindowHeight);
    setWindowIcon(window);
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
    engine::ScriptPlayer player(app.engine(), app.ui().alerts(), script.commands);
    player.supplyAnswersBeforeStart();
    app.start();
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
    if (!openVideo()) return 1;
    SDL_Window* window = openWindow(cl);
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
        dressWindow(window);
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
