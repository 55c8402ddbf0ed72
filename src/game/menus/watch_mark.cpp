/*
 * Puts a tappable mark on something whose best run is kept. addWatchMark turns a level number into
 * a place and a run key, and addWatchMarkAt adds the image if both hooks are set and hasRun
 * accepts the key.
 */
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
    const auto tileAt = levelGrid::tileCentre(level);
    addWatchMarkAt(ctx, group, levelRunKey(level), {tileAt.x + kWatchMarkOffset.x, tileAt.y + kWatchMarkOffset.y},
                   kWatchMarkSize);
}

void addWatchMarkAt(GameContext& ctx, engine::Group& group, const std::string& key, engine::Vec2 at,
                    engine::Vec2 size, const std::string& name) {
    const BestRunHooks& hooks = ctx.bestRuns;
    if (!hooks.hasRun || !hooks.watch || !hooks.hasRun(key)) return;
    auto mark = ctx.engine.newImage(group, kWatchMarkImage, size.x, size.y, at.x, at.y);
    if (!name.empty()) mark->name = name;
    // The handler is stored on the mark itself, so a strong pointer in it would form a cycle and
    // keep the mark from being freed.
    std::weak_ptr<engine::Image> weakMark = mark;
    mark->onTap = [&ctx, key, weakMark](const engine::TapEvent&) {
        anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
        const bool kept = ctx.bestRuns.watch && ctx.bestRuns.watch(key);
        if (auto shown = weakMark.lock(); shown && !kept) shown->removeSelf();
        return true;
    };
}

}  // namespace game
