#pragma once
// A music or sound toggle as the menu and the pause overlay show it: two image buttons at
// one place, of which the one matching the setting is visible. A release of either flips
// the setting (switchMusic / switchSound) and swaps the visible button.
#include "engine/ui/button.h"
#include "game/kit/game_context.h"

namespace game {

enum class Setting { music, sound };

struct ToggleLook {
    const char* onFile;
    const char* offFile;
    engine::Vec2 size;
    engine::Vec2 pressedSize;
};

inline constexpr ToggleLook kMenuMusicLook{"menuMusic.png", "menuMusic-0ff.png", {58, 38}, {52, 38}};
inline constexpr ToggleLook kMenuSoundLook{"menuSound.png", "menuSound-off.png", {58, 38}, {52, 38}};
inline constexpr ToggleLook kPauseMusicLook{"music-on.png", "music-off.png", {52, 36}, {48, 36}};
inline constexpr ToggleLook kPauseSoundLook{"sound-on.png", "sound-off.png", {52, 36}, {48, 36}};

struct SettingToggle {
    engine::ButtonPtr onButton;
    engine::ButtonPtr offButton;
};

// Builds the pair centred at (x, y) in `parent`, showing the button of the current setting.
SettingToggle makeSettingToggle(GameContext& ctx, engine::Group& parent, Setting setting, const ToggleLook& look,
                                float x, float y);

}  // namespace game
