#include "game/menus/watch_mark.h"

#include <memory>

#include "game/kit/sound.h"
#include "game/menus/level_grid.h"

namespace game {

namespace {

constexpr const char* kWatchMarkImage = "watch-run.png";
constexpr engine::Vec2 kWatchMarkSize{22, 18};
// From the tile's centre to the mark's: its top right corner.
constexpr engine::Vec2 kWatchMarkOffset{24, -17};

}  // namespace

void addWatchMark(GameContext& ctx, engine::Group& group, int level) {
    const BestRunHooks& hooks = ctx.bestRuns;
    if (!hooks.hasRun || !hooks.watch || !hooks.hasRun(levelRunKey(level))) return;
    const auto tileAt = levelGrid::tileCentre(level);
    auto mark = ctx.engine.newImage(group, kWatchMarkImage, kWatchMarkSize.x, kWatchMarkSize.y,
                                    tileAt.x + kWatchMarkOffset.x, tileAt.y + kWatchMarkOffset.y);
    std::weak_ptr<engine::Image> weakMark = mark;
    mark->onTap = [&ctx, level, weakMark](const engine::TapEvent&) {
        anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
        const bool kept = ctx.bestRuns.watch && ctx.bestRuns.watch(levelRunKey(level));
        if (auto shown = weakMark.lock(); shown && !kept) shown->removeSelf();
        return true;
    };
}

}  // namespace game
