#pragma once
// "balance_levelSelection": the fifteen levels as a grid of tiles with locks and stars.
#include "engine/core/scene.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

class LevelSelectionScene : public engine::Scene, public KeyTargets {
public:
    explicit LevelSelectionScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    engine::Button* buttonFor(KeyRole role) const override;  // Escape: Back

private:
    GameContext& ctx_;

    // An open tile shows its number and `stars` gold stars of three; a tap opens the level.
    void showOpenTile(int level, int stars);
    // A locked tile shows the lock; a tap only shows the note.
    void showLockedTile(int level);
    void openLevel(int level);
    void showLockedAlert();
};

}  // namespace game
