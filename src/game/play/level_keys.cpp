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
    // The window's going pauses only a level that is playing: not a paused one, and not
    // one whose pause button is off (behind its start gate, at its end), which would click.
    if (role == KeyRole::pause) return !paused_ && pauseButton_ && pauseButton_->isActive ? pauseButton_.get() : nullptr;
    return paused_ ? resumeButton_.get() : pauseButton_.get();
}

}  // namespace game
