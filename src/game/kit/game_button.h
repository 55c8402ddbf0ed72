#pragma once
// The game's image buttons: a look (file, size, pressed size) and an action that runs on
// release while the button is enabled, with the tap sound on press or on release.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "game/kit/game_context.h"

namespace game {

struct ButtonLook {
    const char* file;
    engine::Vec2 size;
    engine::Vec2 pressedSize;
};

// The back button of a screen's top left corner, and where most screens put it.
inline constexpr ButtonLook kBackButtonLook{"back-btn.png", {36, 30}, {32, 30}};
inline constexpr engine::Vec2 kBackButtonAt{22, 30};

enum class TapSound {
    onPress,    // clicks at touch-down, enabled or not
    onRelease,  // clicks at an enabled release, before the action
    never,      // the action plays its own sound, or none
};

engine::ButtonPtr makeButton(GameContext& ctx, engine::Group& parent, const ButtonLook& look, float x, float y,
                             TapSound tap, std::function<void(engine::Button& self)> action, std::string id = {});
engine::ButtonPtr makeButton(GameContext& ctx, engine::Group& parent, const ButtonLook& look, float x, float y,
                             TapSound tap, std::function<void()> action, std::string id = {});

// Sets a button's enabled flag and shows it at full (enabled) or half (disabled) opacity.
void setButtonEnabled(engine::Button& button, bool enabled);

}  // namespace game
