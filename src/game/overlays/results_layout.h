#pragma once
// What the level-complete and level-failed screens share: the backdrop, a labelled result
// line on the panel, the Replay button and the banner strip's place.
#include <string>

#include "engine/scene/display.h"
#include "game/kit/game_button.h"
#include "game/kit/game_context.h"

namespace game::anim {

inline constexpr float kCentreX = 160;
inline constexpr engine::Vec2 kBannerAt{160, 455};
// Replay, the same on both screens.
inline constexpr ButtonLook kReplayLook{"replay (2).png", {114, 42}, {110, 42}};

// "back.png" over the whole content area: it hides the level beneath.
void showBackdrop(GameContext& ctx, engine::Group& group);
// `label` ending left of the panel's middle and `value`, as the number formatter renders
// it, starting right of it; both black in the game font.
void showResultLine(GameContext& ctx, engine::Group& group, const std::string& label, long long value, float y,
                    float textSize);

}  // namespace game::anim
