#pragma once
// What took a touch, for the live mode's answers: the piece, a button (by its dump id), the
// block, the bomb, or nothing. It listens to the input while one command runs and names
// the taker of the first phase the command delivers, as that phase reaches it.
#include <optional>
#include <string>

#include "engine/scene/input.h"

namespace engine {

class Engine;
struct ScriptCommand;

// The phase of a command whose taker its answer names: the touch-down of `tap`, `drag` and
// `down`, the phase of `move`, `up` and `cancel`; nothing for other commands and queued inputs.
std::optional<TouchPhase> touchesOf(const ScriptCommand& command);

class TouchTakers {
public:
    TouchTakers(Engine& engine, std::optional<TouchPhase> watched);
    ~TouchTakers();
    TouchTakers(const TouchTakers&) = delete;
    TouchTakers& operator=(const TouchTakers&) = delete;

    // {"ok":true}, with "took" (and "button") when a watched phase was delivered.
    std::string answer() const;

private:
    void note(TouchPhase phase, DisplayObject* taker);

    Engine& engine_;
    std::optional<TouchPhase> watched_;
    std::optional<std::string> took_;  // "piece", "button", "block", "bomb", "nothing"
    std::string button_;
};

}  // namespace engine
