#include "game/keys/keyboard.h"

#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "game/keys/focus_keys.h"
#include "game/keys/quit_keys.h"
#include "game/keys/text_field_keys.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"

namespace game {

namespace {

// A handler of the chain: true when it took the key, and the chain stops there.
using KeyHandler = bool (*)(GameContext& ctx, const engine::KeyPress& key);

bool answerAlert(GameContext& ctx, const engine::KeyPress& key) {
    engine::Alerts& alerts = ctx.ui.alerts();
    std::optional<KeyMeaning> meaning = meaningOf(key);
    if (!meaning || !alerts.any()) return false;
    const engine::AlertInfo front = alerts.open().back();
    if (*meaning == KeyMeaning::back) alerts.press(front.cancelIndex());
    if (*meaning == KeyMeaning::confirm) alerts.press(front.defaultIndex());
    return true;
}

bool answerRatingPrompt(GameContext& ctx, const engine::KeyPress& key) {
    engine::Group* prompt = shownRatingPrompt(ctx);
    std::optional<KeyMeaning> meaning = meaningOf(key);
    if (!meaning || !prompt) return false;
    const char* answer = nullptr;  // P means nothing to the prompt
    if (*meaning == KeyMeaning::back) answer = kRatingNoButton;
    if (*meaning == KeyMeaning::confirm) answer = kRatingYesButton;
    if (engine::Button* button = answer ? engine::findShownButton(*prompt, answer) : nullptr) button->tap();
    return true;
}

// The scenes' buttons have no default: Enter and Space mean nothing to them.
std::optional<KeyRole> sceneRoleOf(KeyMeaning meaning) {
    if (meaning == KeyMeaning::back) return KeyRole::back;
    if (meaning == KeyMeaning::togglePause) return KeyRole::togglePause;
    return std::nullopt;
}

// Taps the scene's button for the key; a key with a meaning stops here whether or not
// the scene has a button for it.
bool tapSceneButton(const engine::Scene* scene, const engine::KeyPress& key) {
    std::optional<KeyMeaning> meaning = meaningOf(key);
    if (!scene || !meaning) return false;
    std::optional<KeyRole> role = sceneRoleOf(*meaning);
    if (engine::Button* button = role ? sceneButtonFor(scene, *role) : nullptr) button->tap();
    return true;
}

bool pressInPopup(GameContext& ctx, const engine::KeyPress& key) {
    return tapSceneButton(ctx.engine.scenes().popup(), key);
}

bool askToQuitFromTheMenu(GameContext& ctx, const engine::KeyPress& key) {
    return meaningOf(key) == KeyMeaning::back && askToQuitOnTheMenu(ctx);
}

bool pressInScene(GameContext& ctx, const engine::KeyPress& key) {
    return tapSceneButton(ctx.engine.scenes().current(), key);
}

// Front to back, as the player sees the screen; the focus keys around them all.
constexpr KeyHandler kChain[] = {quitOnCtrlQ,        keyIntoEditingField,  focusKeyAhead, answerAlert,
                                 answerRatingPrompt, pressInPopup,         askToQuitFromTheMenu, pressInScene,
                                 focusKeyBehind};

}  // namespace

std::optional<KeyMeaning> meaningOf(const engine::KeyPress& key) {
    if (key.repeat || key.ctrl || key.alt) return std::nullopt;
    if (key.is("Escape") || key.is("Backspace")) return KeyMeaning::back;
    if (key.is("P")) return KeyMeaning::togglePause;
    if (key.is("Return") || key.is("Keypad Enter") || key.is("Space")) return KeyMeaning::confirm;
    return std::nullopt;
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
