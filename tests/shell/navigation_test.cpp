/*
 * Checks how a level number becomes a scene name, and how a level's tile picks that scene or a
 * hint from the stored time.
 */
#include "game/kit/navigation.h"

#include <gtest/gtest.h>

namespace {

TEST(Navigation, LevelSceneNamesHaveNoLeadingZeros) {
    EXPECT_EQ(game::levelSceneName(1), "balance_level1");
    EXPECT_EQ(game::levelSceneName(15), "balance_level15");
}

TEST(Navigation, ATileOpensTheHintOnlyWhileItsLevelHasNeverBeenWon) {
    struct Case {
        int level, storedTime;
        const char* scene;
    };
    // Level 12 opens its hint at time 0 but the level itself at 1. Levels 3, 11 and 15 open
    // directly even at 0.
    const Case cases[] = {
        {1, 0, "level1Hint"},       {1, 35, "balance_level1"}, {2, 0, "level2Hint"},
        {5, 0, "level5Hint"},       {12, 0, "level12Hint"},    {12, 1, "balance_level12"},
        {3, 0, "balance_level3"},   {11, 0, "balance_level11"}, {15, 0, "balance_level15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::sceneForLevelTile(c.level, c.storedTime), c.scene)
            << "level " << c.level << ", stored time " << c.storedTime;
    }
}

}  // namespace
