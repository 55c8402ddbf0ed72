#pragma once
// The window takes typed text only while a field edits (Engine::typingArea): SDL starts
// text input by default, which would hand keys to an input method on every screen, so it
// is stopped at start and started while a field edits, with the input method's box put
// at the field.
#include <SDL.h>

#include <optional>

#include "engine/core/engine.h"

namespace engine {

class WindowTyping {
public:
    WindowTyping(Engine& engine, SDL_Window* window);
    // Starts or stops text input as the engine's typing area came or went; call each frame.
    void follow();

private:
    Engine& engine_;
    SDL_Window* window_;
    bool typing_ = false;

    // The field's rectangle in window points.
    SDL_Rect pointsOf(const TypingArea& area) const;
};

}  // namespace engine
