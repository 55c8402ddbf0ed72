#pragma once
// The engine's own interface over the scenes: the system alerts and the focus ring of the
// keyboard and the gamepad, and the text fields. It takes its part in every step through the engine's hooks:
// a touch from outside hides the ring; after the step's input, the lift of a key's press
// of an earlier step; at the step's end the alerts' layer goes back over whatever the game
// put on the stage (only the ring goes over it), then the ring follows its focus. The
// state dump's "alerts" section is its. Made right after the engine, before anything
// else goes on the stage, and gone before the engine.
#include <memory>

#include "engine/core/step_hooks.h"

namespace engine {

class Alerts;
class Engine;
class FocusNavigator;
class Group;
class TextFields;

class Ui : private StepHooks {
public:
    explicit Ui(Engine& engine);
    ~Ui() override;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    Alerts& alerts() { return *alerts_; }
    FocusNavigator& focus() { return *focus_; }
    TextFields& textFields() { return *textFields_; }

private:
    void pointerUsed(TouchPhase phase, Vec2 at) override;
    void inputDelivered() override;
    void stepEnded() override;

    Engine& engine_;
    std::shared_ptr<Group> alertLayer_;  // on the stage, in front of everything but the ring
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<FocusNavigator> focus_;
    std::unique_ptr<TextFields> textFields_;
};

}  // namespace engine
