// The level's buttons for the keyboard and the window: the pause button while playing,
// Resume while paused, and on the level-complete and level-failed screens the exit that
// leads back to the menus.
#include "game/play/level_scene.h"

namespace game {
namespace {

// Level failed: Levels (to the level selection); level complete: Menu, its one exit that
// leaves the levels.
constexpr const char* kResultsExits[] = {"levelsButton", "menuButton"};

}  // namespace

engine::Button* LevelScene::buttonFor(KeyRole role) const {
    for (const char* exit : kResultsExits) {
        if (engine::Button* button = engine::findShownButton(view(), exit)) {
            return role == KeyRole::back ? button : nullptr;
        }
    }
    if (paused_) return role == KeyRole::pause ? nullptr : resumeButton_.get();
    return pauseButton_.get();
}

}  // namespace game
