#pragma once
// "balance_scores": the ten best endless heights and the daily challenge's best of each
// day, with their dates.
#include "engine/core/scene.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

class ScoresScene : public engine::Scene, public KeyTargets {
public:
    explicit ScoresScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    engine::Button* buttonFor(KeyRole role) const override;  // Escape: Back

private:
    GameContext& ctx_;
};

}  // namespace game
