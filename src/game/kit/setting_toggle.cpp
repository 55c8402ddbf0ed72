#include "game/kit/setting_toggle.h"

#include <memory>

#include "game/kit/game_button.h"
#include "game/kit/sound.h"

namespace game {
namespace {

bool settingIsOn(const SessionState& session, Setting setting) {
    return setting == Setting::music ? isMusicOn(session) : isSoundOn(session);
}

void showMatching(const SessionState& session, Setting setting, engine::Button* on, engine::Button* off) {
    bool isOn = settingIsOn(session, setting);
    if (on) on->isVisible = isOn;
    if (off) off->isVisible = !isOn;
}

}  // namespace

SettingToggle makeSettingToggle(GameContext& ctx, engine::Group& parent, Setting setting, const ToggleLook& look,
                                float x, float y) {
    // The action holds the pair weakly: a button owns its handler, so a strong hold would
    // keep both alive for ever.
    auto pair = std::make_shared<std::pair<std::weak_ptr<engine::Button>, std::weak_ptr<engine::Button>>>();
    auto flip = [&ctx, setting, pair] {
        if (setting == Setting::music) {
            switchMusic(ctx);
        } else {
            switchSound(ctx);
        }
        showMatching(ctx.session, setting, pair->first.lock().get(), pair->second.lock().get());
    };
    // The switch plays the click itself, before the setting changes.
    SettingToggle toggle;
    toggle.onButton = makeButton(ctx, parent, {look.onFile, look.size, look.pressedSize}, x, y, TapSound::never, flip);
    toggle.offButton = makeButton(ctx, parent, {look.offFile, look.size, look.pressedSize}, x, y, TapSound::never, flip);
    pair->first = toggle.onButton;
    pair->second = toggle.offButton;
    showMatching(ctx.session, setting, toggle.onButton.get(), toggle.offButton.get());
    return toggle;
}

}  // namespace game
