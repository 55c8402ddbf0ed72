#pragma once
// The window's events turned into the engine's input: mouse presses into touch phases (on
// the content only, mapped through the letterbox in the drawable's pixels), keys into key presses, minimise and
// restore and the keyboard focus into window events, and whatever loses the window its
// picture into a repaint. The full-screen key is the window's own; the rest go to the
// gamepads.
#include <SDL.h>

#include "engine/desktop/desktop_settings.h"

namespace engine {

class Engine;
class Gamepads;
struct PointerPlace;
enum class TouchPhase;

class WindowEvents {
public:
    WindowEvents(Engine& engine, SDL_Window* window, Gamepads& pads);

    bool minimised() const { return minimised_; }
    // False when the event asks the game to close.
    bool handle(const SDL_Event& e);

private:
    Engine& engine_;
    SDL_Window* window_;
    Gamepads& pads_;
    DesktopSettingsKeeper desktopSettings_;
    bool mouseDown_ = false;
    bool minimised_ = false;

    // A mouse position (in window points) in the content (pointer_place.h).
    PointerPlace place(int px, int py) const;
    bool onContent(int px, int py) const;
    void postTouch(TouchPhase phase, int px, int py);
    void handleKey(const SDL_KeyboardEvent& key);
    void postTypedText(const char* text);
    bool handleWindowEvent(const SDL_WindowEvent& w);
};

}  // namespace engine
