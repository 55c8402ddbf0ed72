/*
 * Puts the level editor's button near the bottom of the given group. Its label is separate text on
 * the same centre, and a tap does nothing while scene changes are refused.
 */
#include "game/menus/my_levels_entry.h"

#include "game/content_size.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"

namespace game {

void addMyLevelsButton(GameContext& ctx, engine::Group& group) {
    constexpr engine::Vec2 at{kContentWidth / 2, 462};
    const ButtonLook look{kControlImage, {140, 26}, {136, 24}};
    makeButton(ctx, group, look, at.x, at.y, TapSound::onRelease, [&ctx] {
        if (sceneChangeAllowed(ctx)) changeScene(ctx, kLevelEditorScene);
    }, "myLevelsButton");
    ctx.engine.newText(group, "MY LEVELS", at.x, at.y, ctx.session.font, kLabelSize);
}

}  // namespace game
