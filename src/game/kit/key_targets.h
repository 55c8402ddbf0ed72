#pragma once
// What a screen offers the keyboard and the window: for each role, the one button of its
// own that the key stands for at the moment. The key then taps that button (see
// engine::Button::tap), so it does exactly what a finger on it would do, no more.
#include "engine/ui/button.h"
#include "engine/core/scene.h"

namespace game {

enum class KeyRole {
    back,         // Escape, Backspace: the screen's way back (in a level: pause, or resume)
    togglePause,  // P: pause a level that is playing, resume a paused one
    pause,        // the window minimised or left: pause a level that is playing, never resume
};

class KeyTargets {
public:
    // The button standing for `role` now, or nullptr where the screen has none.
    virtual engine::Button* buttonFor(KeyRole role) const = 0;

protected:
    ~KeyTargets() = default;
};

// The button of `scene` (a scene or a popup) for `role`: nullptr when the scene offers
// none, or none for that role.
engine::Button* sceneButtonFor(const engine::Scene* scene, KeyRole role);

}  // namespace game
