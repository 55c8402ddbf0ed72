/*
 * Registration and the list of names are two separate paths: one hands the context to each
 * folder's register function, the other builds the names from constants and the level count. A
 * scene added to one must be added to the other, or the name check and the scene manager disagree.
 */
#include "game/app/scene_catalogue.h"

#include <algorithm>

#include "game/endless/register_endless.h"
#include "game/hints/register_hints.h"
#include "game/kit/navigation.h"
#include "game/menus/level_editor_scene.h"
#include "game/menus/pack_screens.h"
#include "game/menus/register_menus.h"
#include "game/play/pack_level_scene.h"
#include "game/play/register_levels.h"

namespace game {

void registerAllScenes(GameContext& ctx) {
    registerMenuScenes(ctx);
    registerHelpScene(ctx);
    registerLevelScenes(ctx);
    registerPackLevelScene(ctx);
    registerPackScenes(ctx);
    registerLevelEditorScene(ctx);
    registerHintScenes(ctx);
    registerEndlessScenes(ctx);
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names{kMenuScene, kLevelSelectionScene, kHelpScene, kPackLevelScene, kPackListScene, kPackGridScene, kLevelEditorScene};
    for (int level = 1; level <= kLevelCount; ++level) {
        names.push_back(levelSceneName(level));
        // A level without a hint scene yields no name here.
        if (auto hint = hintSceneName(level)) names.push_back(*hint);
    }
    for (const std::string& name : endlessSceneNames()) names.push_back(name);
    // isSceneName searches by halving, which needs this order.
    std::sort(names.begin(), names.end());
    return names;
}

bool isSceneName(const std::string& name) {
    const std::vector<std::string> names = sceneNames();
    return std::binary_search(names.begin(), names.end(), name);
}

}  // namespace game
