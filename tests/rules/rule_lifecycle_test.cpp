// What every rule leaves behind when the level ends: nothing that still fires. A level lost
// early, before its bomb came, with a blue pair marked, or with its bar and block moving.
#include "game/play/rules/blue_square_rule.h"
#include "game/play/rules/bomb_rule.h"
#include "rule_fixture.h"

namespace rulestest {
namespace {

TEST(RuleLifecycle, NothingOfARuleActsAfterTheLevelIsLost) {
    struct Case {
        int level;
        const char* rule;
    };
    const Case cases[] = {{2, "blue squares"}, {8, "turning bar"}, {6, "sweeping block"}, {14, "bomb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LevelGame level(c.level);
        reopenWithClock(level, c.level, 3);
        if (c.level == 2) {
            // A pair marked just before the end is removed with the other pieces, silently.
            level.dropAt("1", 160, 220);
            level.game.wait(1200);
            level.dropAt("1", 160, 220);
        }
        ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "lost"; }, 3500, 1000.0 / 60));
        const std::size_t traced = level.game.trace().size();
        EXPECT_TRUE(special(level).is_null());

        level.game.wait(6000);
        EXPECT_TRUE(special(level).is_null()) << "no bomb comes after the end";
        EXPECT_TRUE(level.game.findObject("fireObject.png").is_null());
        EXPECT_TRUE(level.game.findObject("explosion.png").is_null());
        EXPECT_EQ(soundsPlayed(level, "shape_removed.mp3"), 0);
        EXPECT_EQ(soundsPlayed(level, "explosion.mp3"), 0);
        for (const auto& rule : level.scene().specialRules()) {
            if (auto* blue = dynamic_cast<game::BlueSquareRule*>(rule.get())) {
                EXPECT_FALSE(blue->checkRunning());
            }
            if (auto* bomb = dynamic_cast<game::BombRule*>(rule.get())) {
                EXPECT_FALSE(bomb->spawnPending());
                EXPECT_EQ(bomb->fireFlag(), 0);
            }
        }
        // The level-failed screen may still animate, but no rule adds a sound.
        const std::vector<json> events = level.game.trace();
        for (std::size_t i = traced; i < events.size(); ++i) EXPECT_NE(events[i].value("file", ""), "Box_hit.mp3");
    }
}

}  // namespace
}  // namespace rulestest
