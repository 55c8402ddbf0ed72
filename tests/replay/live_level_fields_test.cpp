// The level section's fields for bots: in every `state` the live mode and scripts write,
// never in the digest (so every recording made before them replays to its digest), and
// what they say of the pieces, the timers and the special objects; `state - level`; what
// took a touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/base/sha256.h"
#include "harness/headless_game.h"
#include "replay/live_game.h"

namespace {

using replaytest::LiveGame;

// This list is used in both directions: the digest test requires these names to be absent from the
// plain dump and present in the written one, then erases them before comparing the two. A level
// field written only for bots must be named here, or that last comparison fails.
const std::vector<std::string> kLevelBotFields = {"settled", "nextShape",      "dropInMs", "clockMs",
                                                  "playMs",  "countdownPhase"};
const std::vector<std::string> kPieceBotFields = {"vx", "vy", "spin", "awake"};

// Members are built in the order they are declared, so temp_ has to stay above settings_, whose
// initializer writes a file into that directory.
class LiveLevelFields : public ::testing::Test {
protected:
    harness::TempDir temp_;
    std::filesystem::path settings_ = harness::writeTestSettings(temp_.path() / "links.json");

    // The game is returned as a temporary, so it is built straight into the caller's variable. A
    // copy would share the process id and both pipes, and each destructor would then close and
    // wait for them.
    LiveGame start(const std::string& scene, const std::string& dataDir = "data") {
        return LiveGame({"--data-dir", (temp_.path() / dataDir).string(), "--temp-dir", (temp_.path() / "tmp").string(),
                         "--settings", settings_.string(), "--scene", scene, "--seed", "3"});
    }
    // Goes through send, not state, so these requests do not count in states().
    static nlohmann::json level(LiveGame& game) { return nlohmann::json::parse(game.send("state - level")); }
};

// Runs the engine inside the test process, because the plain dump and the digest are compared here
// as the engine gives them, without the pipe.
TEST(LevelFieldsDigest, TheDigestCoversTheDumpWithoutTheFieldsForBotsAndStateWritesThem) {
    harness::HeadlessGame game(harness::HeadlessGame::Options{.scene = "balance_level2"});
    game.wait(1200);
    game.drag(160, 60, 160, 200, 100);
    game.wait(300);
    engine::Engine& engine = game.engine();
    const nlohmann::json plain = engine.dumpState();
    for (const auto& key : kLevelBotFields) EXPECT_FALSE(plain["level"].contains(key)) << key;
    for (const auto& key : kPieceBotFields) EXPECT_FALSE(plain["level"]["pieces"][0].contains(key)) << key;
    // The digest is rebuilt from its parts: a two-space indent, invalid UTF-8 replaced instead of
    // throwing, and one closing newline. A change to any of these changes the hash.
    EXPECT_EQ(engine::stateDigest(engine),
              "sha256 " + engine::sha256Hex(plain.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"));
    const nlohmann::json written = nlohmann::json::parse(engine::stateDumpText(engine, engine::kWrittenDump));
    for (const auto& key : kLevelBotFields) EXPECT_TRUE(written["level"].contains(key)) << key;
    for (const auto& key : kPieceBotFields) EXPECT_TRUE(written["level"]["pieces"][0].contains(key)) << key;
    // Beside them the section is the one the digest sees.
    nlohmann::json trimmed = written["level"];
    for (const auto& key : kLevelBotFields) trimmed.erase(key);
    for (auto& piece : trimmed["pieces"]) {
        for (const auto& key : kPieceBotFields) piece.erase(key);
    }
    EXPECT_EQ(trimmed, plain["level"]);
}

TEST_F(LiveLevelFields, StateLevelAnswersTheLevelSectionAloneAndNullOutsideALevel) {
    LiveGame game = start("balance_level2");
    game.command("wait 1200");
    const nlohmann::json section = level(game);
    // No wait lies between the two requests, so both must describe the same moment.
    EXPECT_EQ(section, game.state()["level"]);
    EXPECT_EQ(section["number"], 2);
    EXPECT_EQ(section["countdownPhase"], "idle");
    EXPECT_EQ(section["playMs"].get<double>(), 1200);
    // After 1200 ms the clock must read exactly 58800 and the drop 3800, with no tolerance.
    EXPECT_EQ(section["clockMs"].get<double>(), 60000 - 1200);
    EXPECT_EQ(section["dropInMs"].get<double>(), 5000 - 1200);
    EXPECT_TRUE(section["nextShape"].is_string());
    game.touch("tap 300 16");  // the pause button
    const double pausedAt = level(game)["clockMs"].get<double>();
    game.command("wait 500");
    EXPECT_EQ(level(game)["clockMs"].get<double>(), pausedAt);  // the clock stands while paused

    // The first game is still running here, so the second gets a data directory of its own.
    LiveGame menu = start("balance_menu", "menu");
    EXPECT_EQ(menu.send("state - level"), "null");
}

TEST_F(LiveLevelFields, APieceMovesUntilItRestsAndUntilSettledWaitsForThat) {
    LiveGame game = start("balance_level2");
    game.command("wait 1200");
    EXPECT_EQ(game.touch("drag 160 60 160 150 100"), "piece");
    game.command("wait 200");
    const nlohmann::json falling = level(game)["pieces"][0];
    EXPECT_TRUE(falling["awake"].get<bool>());
    EXPECT_GT(falling["vy"].get<double>(), 30);  // content units per second, downward
    EXPECT_FALSE(level(game)["settled"].get<bool>());
    // Running out of time is still an ok answer: the piece is falling when the 50 ms end, so only
    // settled is false.
    const nlohmann::json tooShort = nlohmann::json::parse(game.send("until settled 50"));
    EXPECT_EQ(tooShort, nlohmann::json::parse(R"({"ok":true,"settled":false,"ms":50.0})"));
    const nlohmann::json answer = nlohmann::json::parse(game.send("until settled 5000"));
    EXPECT_TRUE(answer["settled"].get<bool>());
    EXPECT_GT(answer["ms"].get<double>(), 0);
    EXPECT_LT(answer["ms"].get<double>(), 5000);
    const nlohmann::json rested = level(game);
    EXPECT_TRUE(rested["settled"].get<bool>());
    EXPECT_LT(std::abs(rested["pieces"][0]["vy"].get<double>()), 2);
}

struct SpecialCase {
    const char* scene;
    double atMs;
    const char* state;
    double dueAtMost;  // < 0: nextDueMs is null
    const char* took;  // what a tap on the object answers; nullptr: not tapped
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// SpecialCase. A failing case then reads "balance_level14 at 1000".
void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.scene << " at " << c.atMs; }

class SpecialTiming : public LiveLevelFields, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialTiming, TheSpecialObjectSaysItsStateAndWhenItNextActs) {
    const SpecialCase c = GetParam();
    LiveGame game = start(c.scene);
    game.command("wait " + std::to_string(c.atMs));
    const nlohmann::json special = level(game)["special"];
    ASSERT_TRUE(special.is_object()) << special;
    EXPECT_EQ(special["state"], c.state) << special;
    if (c.dueAtMost < 0) {
        EXPECT_TRUE(special["nextDueMs"].is_null()) << special;
    } else {
        // For level 14 at 1000 ms the bound of 3000 puts the arrival no later than 4000, which is
        // why its other case looks at 4100.
        EXPECT_GT(special["nextDueMs"].get<double>(), 0) << special;
        EXPECT_LE(special["nextDueMs"].get<double>(), c.dueAtMost) << special;
    }
    if (c.took) {
        // Only a press is sent, with no release. It aims at the position just read, and no wait
        // comes between, so a moving object is still there.
        EXPECT_EQ(game.touch("down " + std::to_string(special["x"].get<double>()) + " " +
                             std::to_string(special["y"].get<double>())),
                  c.took);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpecialTiming,
                         ::testing::Values(SpecialCase{"balance_level14", 1000, "coming", 3000, nullptr},
                                           SpecialCase{"balance_level14", 4100, "inPlay", -1, "bomb"},
                                           SpecialCase{"balance_level6", 1000, "sweeping", -1, "block"},
                                           SpecialCase{"balance_level8", 1000, "turning", 50, nullptr}));

}  // namespace
