// Leaving a demonstration screen: refused while a fade runs (the scene manager would drop
// the change of scene, so the screen must play on untouched), else everything the screen
// set going stops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/demos/leaving.h"
#include "harness/headless_game.h"

namespace {

TEST(DemoLeaving, WhileAFadeRunsNothingStopsAndAfterItEverythingDoes) {
    harness::HeadlessGame game;
    game.wait(1000);
    auto& scenes = game.engine().scenes();
    ASSERT_TRUE(scenes.gotoScene("balance_help", true));
    while (scenes.currentName() != "balance_help") game.wait(1000.0 / 60);
    ASSERT_TRUE(scenes.isFading());
    engine::Scene& help = *scenes.current();
    const std::vector<std::unique_ptr<game::demos::Sequencer>> none;

    const std::size_t timers = help.scope().pendingTimers();
    ASSERT_GT(timers, 0u) << "page 1's demonstration is due";
    EXPECT_FALSE(game::demos::stopForLeaving(game.ctx(), help.scope(), none));
    EXPECT_EQ(help.scope().pendingTimers(), timers);

    while (scenes.isFading()) game.wait(1000.0 / 60);
    ASSERT_GT(help.scope().pendingTimers() + help.scope().runningTransitions(), 0u);
    EXPECT_TRUE(game::demos::stopForLeaving(game.ctx(), help.scope(), none));
    EXPECT_EQ(help.scope().pendingTimers(), 0u);
    EXPECT_EQ(help.scope().runningTransitions(), 0u);
    EXPECT_EQ(scenes.currentName(), "balance_help") << "where to go is the screen's own choice";
}

}  // namespace
