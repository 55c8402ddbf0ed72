#pragma once
// "balance_endlessHub": the way into the endless run, the daily challenge (with the day's
// date and its best) and the high scores, opened by the main menu's Endless button.
#include "engine/core/scene.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"

namespace game {

class EndlessHubScene : public engine::Scene, public KeyTargets {
public:
    explicit EndlessHubScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    engine::Button* buttonFor(KeyRole role) const override;  // Escape: Back

private:
    GameContext& ctx_;
};

// The back button and the heading every endless screen opens with.
void buildEndlessScreenTop(GameContext& ctx, engine::Group& group, const char* heading, const char* backTo);

}  // namespace game
