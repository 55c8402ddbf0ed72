/*
 * Adds the share label image, 78 by 14, to the caller's group.
 */
#include "game/promotion/promotion_looks.h"

#include "engine/core/engine.h"

namespace game {

void showShareLabel(GameContext& ctx, engine::Group& group, engine::Vec2 at) {
    ctx.engine.newImage(group, "share-on.png", 78, 14, at.x, at.y);
}

}  // namespace game
