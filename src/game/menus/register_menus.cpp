/*
 * Registers factories for the main menu and the level selection; they hold ctx by reference, so it
 * must outlive them.
 */
#include "game/menus/register_menus.h"

#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/kit/navigation.h"

namespace game {

void registerMenuScenes(GameContext& ctx) {
    auto& scenes = ctx.engine.scenes();
    scenes.registerScene(kMenuScene, [&ctx] { return std::make_unique<MainMenuScene>(ctx); });
    scenes.registerScene(kLevelSelectionScene, [&ctx] { return std::make_unique<LevelSelectionScene>(ctx); });
}

}  // namespace game
