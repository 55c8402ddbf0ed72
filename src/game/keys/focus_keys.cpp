/*
 * Turns keys into focus moves and presses, and gamepad input into keys. PadKeys translates buttons
 * and stick positions into KeyPress values and hands them to the routeKey callback, so the pad
 * needs no handlers of its own. The trigger state is shared by the D-pad and the stick, and a
 * timer repeats the stick's arrow while it is held.
 */
#include "game/keys/focus_keys.h"
#include "engine/base/timers.h"
#include "engine/core/scene.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"

#include <cmath>
#include <map>
#include <memory>

namespace game {

namespace {

std::optional<engine::FocusMove> focusMoveOf(const engine::KeyPress& key) {
    if (key.is("Tab")) return key.shift ? engine::FocusMove::previous : engine::FocusMove::next;
    if (key.is("Left")) return engine::FocusMove::left;
    if (key.is("Right")) return engine::FocusMove::right;
    if (key.is("Up")) return engine::FocusMove::up;
    if (key.is("Down")) return engine::FocusMove::down;
    return std::nullopt;
}

bool isPress(const engine::KeyPress& key) { return key.is("Return") || key.is("Space") || key.is("Keypad Enter"); }

// The pad as keys: what each button is, the trigger's hold, the stick's repeat.
class PadKeys {
public:
    PadKeys(engine::Engine& engine, std::function<void(const engine::KeyPress&)> routeKey)
        : engine_(engine), routeKey_(std::move(routeKey)) {}

    void onButton(const std::string& button) {
        if (button == "rt" || button == "rt-off") {
            // The trigger sends no key itself; it only sets the flag that later arrows carry as
            // shift.
            bigSteps_ = button == "rt";
            return;
        }
        static const std::map<std::string, engine::KeyPress> keys = {
            {"a", {"Return"}},      {"b", {"Escape"}},       {"start", {"P"}},       {"back", {"Escape"}},
            {"dpup", {"Up"}},       {"dpdown", {"Down"}},    {"dpleft", {"Left"}},   {"dpright", {"Right"}},
            {"rb", {"Tab"}},        {"lb", {"Tab", true}},
        };
        auto it = keys.find(button);
        if (it == keys.end()) return;
        engine::KeyPress key = it->second;
        // Only the D-pad names begin with "dp". Setting shift on every key would wipe out the one
        // that "lb" needs for Shift+Tab.
        if (it->first.rfind("dp", 0) == 0) key.shift = bigSteps_;
        routeKey_(key);
    }

    void onStick(engine::Vec2 at) {
        const char* arrow = nullptr;
        if (std::fabs(at.x) >= kPushed || std::fabs(at.y) >= kPushed) {
            // The larger axis wins and a tie goes to the horizontal one: (0.6, -0.7) gives Up,
            // (0.5, 0.5) gives Right.
            arrow = std::fabs(at.x) >= std::fabs(at.y) ? (at.x < 0 ? "Left" : "Right") : (at.y < 0 ? "Up" : "Down");
        }
        // The same arrow again leaves the running timer alone; otherwise small movements of a held
        // stick would keep restarting the delay.
        if (arrow && held_ == arrow) return;
        engine_.timers().cancel(repeat_);
        repeat_ = engine::kNoTimer;
        held_ = arrow ? arrow : "";
        if (!arrow) return;
        pressArrow(false);
        repeat_ = engine_.timers().start(kStickDelayMs, [this](engine::TimerEvent&) {
            pressArrow(true);
            // The repeating timer's id replaces that of the finished delay, so one cancel(repeat_)
            // stops whichever stage is running.
            repeat_ = engine_.timers().start(kStickRepeatMs, [this](engine::TimerEvent&) { pressArrow(true); }, 0);
        });
    }

private:
    static constexpr float kPushed = 0.5f;  // the stick counts as an arrow from half its throw
    engine::Engine& engine_;
    std::function<void(const engine::KeyPress&)> routeKey_;
    bool bigSteps_ = false;
    std::string held_;
    engine::TimerId repeat_ = engine::kNoTimer;

    void pressArrow(bool repeat) {
        engine::KeyPress key{held_};
        key.shift = bigSteps_;
        key.repeat = repeat;
        routeKey_(key);
    }
};

}  // namespace

bool focusKeyAhead(GameContext& ctx, const engine::KeyPress& key) {
    engine::Engine& engine = ctx.engine;
    engine::SceneManager& scenes = engine.scenes();
    if (!ctx.ui.alerts().any()) {
        // An open popup hides the current scene from keys here: if the popup declines one, the
        // current scene is not asked.
        engine::Scene* scene = scenes.popup() ? scenes.popup() : scenes.current();
        if (scene && scene->onKey(key)) return true;
    }
    // Repeats are refused, so holding Enter presses the focused button once.
    return isPress(key) && !key.repeat && ctx.ui.focus().pressFocused();
}

bool focusKeyBehind(GameContext& ctx, const engine::KeyPress& key) {
    std::optional<engine::FocusMove> move = focusMoveOf(key);
    if (!move || key.ctrl || key.alt) return false;
    ctx.ui.focus().move(*move);
    return true;
}

void installPadKeys(engine::Engine& engine, std::function<void(const engine::KeyPress&)> routeKey) {
    // Both listeners share one PadKeys, which keeps the trigger working for the stick too, and
    // their copies of the pointer keep it alive.
    auto pad = std::make_shared<PadKeys>(engine, std::move(routeKey));
    engine.setPadListener([pad](const std::string& button) { pad->onButton(button); });
    engine.setStickListener([pad](engine::Vec2 at) { pad->onStick(at); });
}

}  // namespace game
