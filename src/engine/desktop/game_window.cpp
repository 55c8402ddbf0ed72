#include "engine/desktop/game_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/quiet_stderr.h"
#include "engine/desktop/window_size.h"

namespace engine {

namespace {

// The smallest window still shows the content at three quarters of a pixel a unit.
constexpr float kSmallestPixelsPerUnit = 0.75f;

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

// The displays the environment names, as a message names them: "wayland-9" or ":97", or
// both joined by "or".
std::string namedDisplays() {
    std::string names;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!isSet(variable)) continue;
        if (!names.empty()) names += " or ";
        names += std::string("\"") + std::getenv(variable) + "\"";
    }
    return names;
}

// "cannot open the display "wayland-9": why", or without a name when none is set (a driver
// asked for by SDL_VIDEODRIVER alone).
std::string cannotOpenDisplay(const std::string& why) {
    const std::string names = namedDisplays();
    return (names.empty() ? std::string("cannot open a window") : "cannot open the display " + names) + ": " + why;
}

// The window's first size, fitted to the screen's usable area.
WindowSize firstSize(Size content) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return fittedWindowSize(content, 0, 0);
    return fittedWindowSize(content, usable.w, usable.h);
}

}  // namespace

GameWindow::GameWindow(GameWindowOptions options) : options_(std::move(options)) {
    if (!openVideo()) return;
    const WindowSize size = firstSize(options_.content);
    // On a scaled output (a Wayland one at scale 2) the surface then has the output's own
    // pixels, twice the window's size in points each way, and the renderer draws them all.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) failure_ = std::string("cannot open a window: ") + SDL_GetError();
}

GameWindow::~GameWindow() {
    if (window_) SDL_DestroyWindow(window_);
    if (videoOpen_) SDL_Quit();
}

// Opens the video subsystem, or says in one line why there is no window; false then.
bool GameWindow::openVideo() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        failure_ = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (!options_.noDisplayHint.empty()) failure_ += "; " + options_.noDisplayHint;
        return false;
    }
    int status = 0;
    {
        QuietStderr quiet;  // the window system's client libraries say why at length
        status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (status != 0) {
        failure_ = cannotOpenDisplay(SDL_GetError());
        return false;
    }
    videoOpen_ = true;
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        failure_ = cannotOpenDisplay("it cannot be reached");
        return false;
    }
    return true;
}

void GameWindow::dress() {
    if (!window_) return;
    SDL_SetWindowMinimumSize(window_, static_cast<int>(std::lround(options_.content.width * kSmallestPixelsPerUnit)),
                             static_cast<int>(std::lround(options_.content.height * kSmallestPixelsPerUnit)));
    if (options_.icon.empty()) return;  // a window without an icon is no failure
    if (SDL_Surface* icon = IMG_Load(options_.icon.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

}  // namespace engine
