#pragma once
// The overlays that the level scene calls at a pause, a win and a loss. Each builds a
// display group above the level (they are not scenes) and goes away with it.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/scene.h"
#include "engine/scene/display.h"
#include "engine/scene/transitions.h"
#include "game/kit/game_context.h"

namespace game {

// What the level hands to the pause overlay, in the level's order; each may be absent
// and the overlay only touches what it is given.
struct PauseArguments {
    std::function<void()> removePieces;        // takes every piece in play off, the waiting one included
    engine::ImagePtr nextObjectPreview;
    engine::DisplayObjectPtr base;
    engine::TransitionId tran = engine::kNoTransition;  // the Resume button's slide-in
    engine::ImagePtr countdownImage;
    engine::DisplayObjectPtr specialObject;    // obstacle, moving object or bomb
    std::function<void()> removeSpecialObject; // removes the special object with its body and timers
};

namespace anim {

// The pause overlay. `scene` is the level scene whose group receives it (the level adds it).
engine::GroupPtr bgPauseScreen(GameContext& ctx, engine::Scene& scene, PauseArguments args);

// The level-complete screen, built into `scene`'s group; returns {score, stars}.
std::array<int, 2> scoreCount(GameContext& ctx, engine::Scene& scene, int heightCount, int minutesLeft,
                              int secondsLeft);

// The level-failed screen; returns its group, which the level adds to its own.
engine::GroupPtr onGameOver(GameContext& ctx, engine::Scene& scene, int heightCount);

}  // namespace anim
}  // namespace game
