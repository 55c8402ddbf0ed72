// The whole game under a seeded monkey: from every scene, a stretch of random play that
// wanders wherever the game leads, with the checks of every step (see monkey.h).
//
// A failure prints the last lines of the script that led to it. To replay one case:
//   test_flows --gtest_filter='EveryScene/Monkey.*/balance_level7_seed1'
// and with BRIMBLE_MONKEY_SCRIPT=FILE set, the whole script is kept in FILE, which the
// binary replays: brimble --headless --scene balance_level7 --seed 1 --script FILE
// (with --settings naming a file whose addresses lead nowhere, as the harness's do).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flows/monkey.h"
#include "engine/core/scene.h"

namespace {

struct MonkeyCase {
    std::string scene;
    std::uint64_t seed;
};

void PrintTo(const MonkeyCase& c, std::ostream* out) { *out << c.scene << " with seed " << c.seed; }

std::vector<MonkeyCase> everySceneWithEachSeed() {
    std::vector<MonkeyCase> cases;
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        for (const std::string& scene : monkey::allScenes()) cases.push_back({scene, seed});
    }
    return cases;
}

constexpr double kPlayMs = 120000;  // game time of each run

class Monkey : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(Monkey, PlaysOnWithEveryCheckHolding) {
    const MonkeyCase& c = GetParam();
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = c.seed, .scene = c.scene}};
    ASSERT_EQ(game.engine().scenes().currentName(), c.scene);
    monkey::Monkey player(game, c.seed ^ monkey::nameHash(c.scene));
    player.play(kPlayMs);
    EXPECT_FALSE(player.failed());
    RecordProperty("actions", static_cast<int>(player.actions()));
    std::string visited;
    for (const std::string& where : player.visited()) visited += where + " ";
    RecordProperty("visited", visited);
}

// The monkey's run is the same every time for its seed: what it found can be replayed.
TEST(MonkeyReplay, TheSameSeedPlaysTheSameGame) {
    harness::TempDir dir;  // one closed port for both runs: the traces name it
    const auto settings = harness::writeTestSettings(dir.path() / "links.json");
    for (const char* scene : {"balance_menu", "balance_level5"}) {
        SCOPED_TRACE(scene);
        std::vector<nlohmann::json> traces[2];
        std::vector<std::string> scripts[2];
        for (int run = 0; run < 2; ++run) {
            harness::HeadlessGame game{
                harness::HeadlessGame::Options{.seed = 7, .scene = scene, .settingsFile = settings}};
            monkey::Monkey player(game, 7);
            player.play(30000);
            ASSERT_FALSE(player.failed());
            traces[run] = game.trace();
            scripts[run] = player.script();
        }
        EXPECT_EQ(scripts[0], scripts[1]);
        EXPECT_EQ(traces[0], traces[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, ::testing::ValuesIn(everySceneWithEachSeed()),
                         [](const auto& info) { return info.param.scene + "_seed" + std::to_string(info.param.seed); });

}  // namespace
