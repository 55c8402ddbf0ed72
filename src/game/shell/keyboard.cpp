#include "game/shell/keyboard.h"

#include "engine/engine.h"
#include "game/promotion/promotion.h"

namespace game {

namespace {

// A handler of the chain: true when it took the key, and the chain stops there.
using KeyHandler = bool (*)(GameContext& ctx, const engine::KeyPress& key);

bool answerAlert(GameContext& ctx, const engine::KeyPress& key) {
    engine::Alerts& alerts = ctx.engine.alerts();
    std::optional<KeyMeaning> meaning = meaningOf(key);
    if (!meaning || !alerts.any()) return false;
    if (*meaning == KeyMeaning::back) alerts.press(static_cast<int>(alerts.open().back().buttons.size()));
    if (*meaning == KeyMeaning::confirm) alerts.press(1);
    return true;
}

bool answerRatingPrompt(GameContext& ctx, const engine::KeyPress& key) {
    engine::Group* prompt = shownRatingPrompt(ctx);
    std::optional<KeyMeaning> meaning = meaningOf(key);
    if (!meaning || !prompt) return false;
    const char* id = *meaning == KeyMeaning::back      ? kRatingNoButton
                     : *meaning == KeyMeaning::confirm ? kRatingYesButton
                                                      : nullptr;
    if (id) {
        if (engine::Button* button = engine::findShownButton(*prompt, id)) button->tap();
    }
    return true;
}

// The scenes' buttons have no default: Enter and Space mean nothing to them.
std::optional<KeyRole> sceneRoleOf(const engine::KeyPress& key) {
    switch (meaningOf(key).value_or(KeyMeaning::confirm)) {
        case KeyMeaning::back: return KeyRole::back;
        case KeyMeaning::togglePause: return KeyRole::togglePause;
        case KeyMeaning::confirm: return std::nullopt;
    }
    return std::nullopt;
}

// Taps the scene's button for the key; a key with a meaning stops here whether or not
// the scene has a button for it.
bool tapSceneButton(const engine::Scene* scene, const engine::KeyPress& key) {
    if (!scene || !meaningOf(key)) return false;
    std::optional<KeyRole> role = sceneRoleOf(key);
    if (engine::Button* button = role ? sceneButtonFor(scene, *role) : nullptr) button->tap();
    return true;
}

bool pressInPopup(GameContext& ctx, const engine::KeyPress& key) {
    return tapSceneButton(ctx.engine.scenes().popup(), key);
}

bool pressInScene(GameContext& ctx, const engine::KeyPress& key) {
    return tapSceneButton(ctx.engine.scenes().current(), key);
}

// Front to back, as the player sees the screen.
constexpr KeyHandler kChain[] = {answerAlert, answerRatingPrompt, pressInPopup, pressInScene};

}  // namespace

std::optional<KeyMeaning> meaningOf(const engine::KeyPress& key) {
    if (key.repeat || key.ctrl || key.alt) return std::nullopt;
    if (key.is("Escape") || key.is("Backspace")) return KeyMeaning::back;
    if (key.is("P")) return KeyMeaning::togglePause;
    if (key.is("Return") || key.is("Keypad Enter") || key.is("Space")) return KeyMeaning::confirm;
    return std::nullopt;
}

engine::Button* sceneButtonFor(const engine::Scene* scene, KeyRole role) {
    const auto* targets = dynamic_cast<const KeyTargets*>(scene);
    return targets ? targets->buttonFor(role) : nullptr;
}

void routeKey(GameContext& ctx, const engine::KeyPress& key) {
    for (KeyHandler handler : kChain) {
        if (handler(ctx, key)) return;
    }
}

void installKeyboard(GameContext& ctx) {
    ctx.engine.setKeyListener([&ctx](const engine::KeyPress& key) { routeKey(ctx, key); });
}

}  // namespace game
