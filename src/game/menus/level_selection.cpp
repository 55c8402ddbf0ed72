/*
 * Builds the built-in levels' grid once per scene and sends each tap to one of two ends. The count
 * of unlocked levels splits the grid: tiles up to it lead through openLevel to another scene,
 * later ones only raise a note. Stars and times come from the saved level records, so the grid
 * shows what was stored when it was created. Positions come from levelGrid, which keeps tile,
 * stars and number of one level together.
 */
#include "game/menus/level_selection.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "game/menus/level_grid.h"
#include "game/menus/watch_mark.h"
#include "game/promotion/promotion.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/records_access.h"
#include "game/kit/sound.h"
#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"
#include "game/content_size.h"

namespace game {
namespace {

constexpr engine::Vec2 kTitleAt{160, 30};
constexpr engine::Vec2 kBannerAt{160, 455};
constexpr engine::Vec2 kTileSize{59, 44};
constexpr engine::Vec2 kLockSize{56, 44};
constexpr float kStarSize = 15;
constexpr float kNumberSize = 26;

// Adapts a plain action to a tap handler. It returns true whatever the action did, so the tap
// counts as handled.
std::function<bool(const engine::TapEvent&)> tapAction(std::function<void()> action) {
    return [action = std::move(action)](const engine::TapEvent&) {
        action();
        return true;
    };
}

}  // namespace

void LevelSelectionScene::create() {
    auto& engine = ctx_.engine;
    auto& group = view();
    LevelRecords& records = levelRecords(ctx_);
    const int unlocked = unlockedLevelCount(ctx_);

    engine.newImage(group, "back.png", game::kContentWidth, game::kContentHeight, game::kContentWidth / 2,
                    game::kContentHeight / 2);
    engine.newImage(group, "level-select.png", 230, 50, kTitleAt.x, kTitleAt.y);

    // The whole grid is built within one frame, so tiles, numbers and locks appear together.
    for (int level = 1; level <= kLevelCount; ++level) {
        // With 4 levels unlocked, tiles 1 to 4 open and tiles 5 to 15 get the lock; stars are
        // looked up for open tiles only.
        if (level <= unlocked) {
            showOpenTile(level, records.starsOfLevel(level));
        } else {
            showLockedTile(level);
        }
    }

    auto back = makeButton(ctx_, group, kBackButtonLook, kBackButtonAt.x, kBackButtonAt.y, TapSound::onRelease,
                           [this](engine::Button& self) {
                               // Ignored while the grid still fades in, so Back stays usable.
                               if (!sceneChangeAllowed(ctx_)) return;
                               self.isActive = false;
                               changeScene(ctx_, kMenuScene);
                           }, "backButton");
    back->toFront();
    group.insert(anim::bottomBanners(ctx_, "android", kBannerAt.x, kBannerAt.y));
}

// Finds Back by the name given to it in create(), so the two strings must stay equal. Other roles
// have no button here and give null.
engine::Button* LevelSelectionScene::buttonFor(KeyRole role) const {
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

void LevelSelectionScene::showOpenTile(int level, int stars) {
    auto& engine = ctx_.engine;
    auto& group = view();
    const auto tileAt = levelGrid::tileCentre(level);
    // One handler serves both the tile and the number drawn over it, so a tap on the digits opens
    // the level too.
    auto open = tapAction([this, level] { openLevel(level); });
    engine.newImage(group, "1-level.png", kTileSize.x, kTileSize.y, tileAt.x, tileAt.y)->onTap = open;
    // Keeps a stored value outside the range drawable: 5 gives three gold stars, -1 gives none.
    const int gold = std::clamp(stars, 0, levelGrid::kStarsPerLevel);
    for (int k = 0; k < levelGrid::kStarsPerLevel; ++k) {
        const auto starAt = levelGrid::starCentre(level, k);
        engine.newImage(group, k < gold ? "star-active.png" : "star-deactive.png", kStarSize, kStarSize, starAt.x,
                        starAt.y);
    }
    const auto numberAt = levelGrid::numberCentre(level);
    engine.newText(group, std::to_string(level), numberAt.x, numberAt.y, ctx_.session.font, kNumberSize)->onTap =
        open;
    addWatchMark(ctx_, group, level);
}

void LevelSelectionScene::showLockedTile(int level) {
    auto& engine = ctx_.engine;
    auto& group = view();
    const auto tileAt = levelGrid::tileCentre(level);
    // The lock lies over the tile, so both images carry the handler.
    auto locked = tapAction([this] { showLockedAlert(); });
    engine.newImage(group, "1-level.png", kTileSize.x, kTileSize.y, tileAt.x, tileAt.y)->onTap = locked;
    engine.newImage(group, "lock-level.png", kLockSize.x, kLockSize.y, tileAt.x, tileAt.y)->onTap = locked;
}

void LevelSelectionScene::openLevel(int level) {
    anim::playSound(ctx_, ctx_.session.sounds.bgTapSound, 0);
    // Times are kept per game mode; mode 1 stands in when the session has none set. The time read
    // here helps sceneForLevelTile choose the scene.
    const int storedTime = levelRecords(ctx_).timeOfLevel(level, ctx_.session.gameMode.value_or(1));
    changeScene(ctx_, sceneForLevelTile(level, storedTime));
}

void LevelSelectionScene::showLockedAlert() {
    anim::playSound(ctx_, ctx_.session.sounds.bgTapSound, 0);
    ctx_.ui.alerts().show("Note:", "This Level Is Locked, Until Previous Levels Are Completed.", {"OK"});
}

}  // namespace game
