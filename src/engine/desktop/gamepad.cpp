/*
 * Turns SDL controller events into the engine's posted pad names and stick positions. Device
 * events open and close the handles in open_, keyed by joystick instance id, while button and axis
 * events are reduced to changes worth posting. One stick position and one trigger state serve all
 * pads together. handle returns true for each event type it deals with, even when nothing is
 * posted, and false for the rest.
 */
#include "engine/desktop/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr float kDeadZone = 0.25f;        // of the stick's full throw
constexpr float kTriggerPulled = 0.5f;    // the trigger counts as pulled past this
constexpr float kTriggerLetGo = 0.3f;     // and as let go below this (no chatter between)

const char* buttonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "a";
        case SDL_CONTROLLER_BUTTON_B: return "b";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "y";
        case SDL_CONTROLLER_BUTTON_BACK: return "back";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rb";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpup";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpdown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpleft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpright";
        default: return nullptr;
    }
}

}  // namespace

// Scales a raw axis to -1..1 in steps of 0.1. Raw 8000 is 0.244, inside the dead zone, and gives
// 0; 8192 just passes it and gives 0.3, the smallest non-zero size; 20000 gives 0.6. The clamp is
// for -32768, which would fall slightly below -1.
float stickValue(int rawAxis) {
    float v = std::clamp(static_cast<float>(rawAxis) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kDeadZone) return 0;
    return std::round(v * 10) / 10;
}

Gamepads::Gamepads(Engine& engine) : engine_(engine) {
    // A failure leaves the game without pads, as if none were attached.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
    // Handles are closed while the subsystem is still up. SDL counts subsystem starts, so only a
    // successful one is paired with a quit.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                // An added event carries a device index, a removed event the instance id, so the
                // map is keyed by the latter for the removal to find its entry.
                int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (open_.count(id)) {
                    SDL_GameControllerClose(controller);  // already open: keep one handle
                } else {
                    open_[id] = controller;
                }
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(e.cdevice.which);
            if (it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            // A stick held as the pad went: it lets go.
            if (stickX_ != 0 || stickY_ != 0) engine_.postStick(stickX_ = 0, stickY_ = 0);
            // The removed pad will send no release, so the pull is ended here.
            if (triggerPulled_) {
                triggerPulled_ = false;
                engine_.postPad("rt-off");
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // Buttons without a name post nothing.
            if (const char* name = buttonName(e.cbutton.button)) engine_.postPad(name);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                float& axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
                // The rounded values are compared, so jitter within one 0.1 step posts nothing.
                // Both axes go out together, the unchanged one at its last value.
                if (v != axis) {
                    axis = v;
                    engine_.postStick(stickX_, stickY_);
                }
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                // Two thresholds give one post per pull: 17000 (0.52) posts "rt", easing to 12000
                // (0.37) posts nothing, and 9000 (0.27) posts "rt-off".
                const float pull = static_cast<float>(e.caxis.value) / 32767.0f;
                if (!triggerPulled_ && pull > kTriggerPulled) {
                    triggerPulled_ = true;
                    engine_.postPad("rt");
                } else if (triggerPulled_ && pull < kTriggerLetGo) {
                    triggerPulled_ = false;
                    engine_.postPad("rt-off");
                }
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
