#pragma once
// "balance_levelSelection": the fifteen levels as a grid of tiles with locks and stars.
#include "engine/scene.h"
#include "game/shell/game_context.h"

namespace game {

class LevelSelectionScene : public engine::Scene {
public:
    explicit LevelSelectionScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;

private:
    GameContext& ctx_;

    void openLevel(int level);
    void showLockedAlert();
};

}  // namespace game
