#pragma once
// The inputs the engine delivers, as values, and the observer that hears each of them (and
// each network answer) as it reaches the game: a recorder writes them down, so that a
// replay can give them again at the same steps.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/platform/device.h"
#include "engine/platform/keys.h"

namespace engine {

struct NetworkAnswer;
enum class TouchPhase;  // scene/input.h, which brings the display tree with it

struct TouchInput {
    TouchPhase phase{};
    float x = 0, y = 0;  // content units
};

// A gamepad's button by its name ("a", "start", "rt", "rt-off": pad_buttons.h).
struct PadInput {
    std::string button;
};

// The left stick's deflection, -1..1 each way, y down.
struct StickInput {
    float x = 0, y = 0;
};

// A button of the front alert pressed by its number (from 1), at once, outside any step.
struct AlertPressInput {
    int button = 0;
};

// Text typed on the keyboard (UTF-8, one or more characters; an input method may give a
// whole word at once), apart from the key presses that made it.
struct TextInput {
    std::string text;
};

using InputValue =
    std::variant<TouchInput, KeyPress, PadInput, StickInput, AppEvent, WindowEvent, AlertPressInput, TextInput>;

class InputObserver {
public:
    virtual ~InputObserver() = default;
    // `input` reached the game as part of step `step` (the first step is 1).
    virtual void onInput(std::uint64_t step, const InputValue& input) = 0;
    // `input` acted at once after `stepsDone` steps, outside any step.
    virtual void onInputBetweenSteps(std::uint64_t stepsDone, const InputValue& input) = 0;
    // A network answer reached the game during step `step`.
    virtual void onAnswer(std::uint64_t step, const NetworkAnswer& answer) = 0;
    // A network answer reached the game after `stepsDone` steps, outside any step (a
    // blocking request's at start-up).
    virtual void onAnswerBetweenSteps(std::uint64_t stepsDone, const NetworkAnswer& answer) = 0;
};

}  // namespace engine
