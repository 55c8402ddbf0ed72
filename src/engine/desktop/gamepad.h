#pragma once
// Game controllers in the window: SDL's game controller support turned into the engine's
// pad input (Engine::postPad, Engine::postStick; the buttons' names are
// core/pad_buttons.h), so a pad reaches the game, the trace of
// the script language and its recordings the same way wherever it comes from. Pads are
// opened as they are plugged in (those attached at the start arrive the same way) and
// closed as they go; with no pad attached nothing is polled.
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Engine;

// The left stick's deflection as posted: inside the dead zone it is 0, and it is rounded
// to tenths so that the small tremble of a held stick posts nothing new.
float stickValue(int rawAxis);

class Gamepads {
public:
    explicit Gamepads(Engine& engine);  // starts SDL's game controller subsystem
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A controller event (plugged, unplugged, a button, an axis): posted to the engine,
    // true. Any other event: false.
    bool handle(const SDL_Event& event);
    int attached() const { return static_cast<int>(open_.size()); }

private:
    Engine& engine_;
    bool started_ = false;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    float stickX_ = 0, stickY_ = 0;
    bool triggerPulled_ = false;
};

}  // namespace engine
