#pragma once
// The game's desktop window: SDL's video opened, a resizable window sized to the screen
// (or full screen), and, once the renderer exists, its minimum size and icon. Closing it
// (the destructor) closes the window and SDL's video.
#include <filesystem>
#include <string>

#include "engine/base/geometry.h"

struct SDL_Window;

namespace engine {

struct GameWindowOptions {
    std::string title;
    Size content;                // the game's layout size: the first size is fitted to it
    std::filesystem::path icon;  // an image file; empty or unreadable: no icon
    bool fullscreen = false;
    std::string noDisplayHint;   // told after "no display to open a window on (...)"
};

class GameWindow {
public:
    explicit GameWindow(GameWindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Null when no window could be opened; failure() then says why, in words to follow the
    // game's name in a message.
    SDL_Window* window() const { return window_; }
    const std::string& failure() const { return failure_; }

    // Once the renderer exists: making an accelerated one may have SDL create the system
    // window anew, and the new one would not carry what was set on the first.
    void dress();

private:
    bool openVideo();
    GameWindowOptions options_;
    SDL_Window* window_ = nullptr;
    bool videoOpen_ = false;
    std::string failure_;
};

}  // namespace engine
