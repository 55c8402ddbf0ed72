#pragma once
// The buttons that lead out of the game look the same on the main menu and on level
// complete: More apps, and the share row (its label, E-mail, Facebook and Twitter).
#include "engine/base/geometry.h"
#include "engine/scene/display.h"
#include "game/kit/game_button.h"
#include "game/kit/game_context.h"

namespace game {

inline constexpr ButtonLook kMoreAppsLook{"more-apps.png", {92, 40}, {88, 38}};
inline constexpr ButtonLook kMailLook{"e-mail.png", {42, 38}, {40, 38}};
inline constexpr ButtonLook kSocialLook{"facebook.png", {42, 38}, {40, 38}};
inline constexpr ButtonLook kMicroblogLook{"twitter.png", {42, 38}, {40, 38}};
// Level complete's E-mail: pressed, it narrows to 38 by 38 where the menu's keeps 40.
inline constexpr ButtonLook kScoreMailLook{kMailLook.file, kMailLook.size, {38, 38}};

// "share-on.png", the label in front of the share buttons, centred on `at`.
void showShareLabel(GameContext& ctx, engine::Group& group, engine::Vec2 at);

}  // namespace game
