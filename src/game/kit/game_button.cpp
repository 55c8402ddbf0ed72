/*
 * Builds image buttons whose one event handler separates press from release: a press at most plays
 * the tap sound, and a release runs the action if the button is still active. Both makeButton
 * overloads end in the first, so these rules hold for either kind of action.
 */
#include "game/kit/game_button.h"

#include "game/kit/sound.h"

namespace game {

engine::ButtonPtr makeButton(GameContext& ctx, engine::Group& parent, const ButtonLook& look, float x, float y,
                             TapSound tap, std::function<void(engine::Button& self)> action, std::string id) {
    engine::ButtonSpec desc;
    desc.defaultFile = look.file;
    desc.defaultSize = look.size;
    desc.pressedSize = look.pressedSize;
    desc.id = std::move(id);
    desc.onEvent = [&ctx, tap, action = std::move(action)](engine::ButtonEvent& event) {
        if (event.isPress()) {
            if (tap == TapSound::onPress) anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
            return;
        }
        // Checked at release, not at press: a button disabled while the finger is down neither
        // sounds here nor acts.
        if (!event.target || !event.target->isActive) return;
        if (tap == TapSound::onRelease) anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
        // The action may remove this very button; keep it alive until the action is done.
        auto keepAlive = event.target->shared_from_this();
        if (action) action(*event.target);
    };
    return engine::Button::create(ctx.engine, parent, std::move(desc), x, y);
}

engine::ButtonPtr makeButton(GameContext& ctx, engine::Group& parent, const ButtonLook& look, float x, float y,
                             TapSound tap, std::function<void()> action, std::string id) {
    std::function<void(engine::Button&)> withSelf;
    // An empty action must leave `withSelf` empty: wrapped, it would pass the handler's check and
    // throw std::bad_function_call on release.
    if (action) withSelf = [action = std::move(action)](engine::Button&) { action(); };
    return makeButton(ctx, parent, look, x, y, tap, std::move(withSelf), std::move(id));
}

void setButtonEnabled(engine::Button& button, bool enabled) {
    button.isActive = enabled;
    button.alpha = enabled ? 1.0f : 0.5f;
}

}  // namespace game
