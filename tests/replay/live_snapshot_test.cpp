// Snapshots in the live mode and in scripts, through the real binary: a restored session
// goes on exactly as the snapshotted one would have (the same answers, dumps and trace,
// byte for byte), the saves come back as they were, the names are bounded, and the
// process the session was started as still ends it with its exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/snapshots.h"
#include "engine/base/bounded_read.h"
#include "harness/headless_game.h"
#include "replay/live_game.h"

namespace {

using replaytest::LiveGame;

// A few moves in level 2: a drop over the middle, a wait until it rests, another drop to
// the side, and the level section after each.
const std::vector<std::string> kMoves = {"drag 160 60 160 200 100", "until settled 4000", "state - level",
                                         "drag 160 60 120 220 150", "wait 700",          "state - level",
                                         "state -"};

class LiveSnapshots : public ::testing::Test {
protected:
    harness::TempDir temp_;
    std::filesystem::path settings_ = harness::writeTestSettings(temp_.path() / "links.json");

    std::vector<std::string> args(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> all{"--data-dir", (temp_.path() / name).string(), "--temp-dir",
                                     (temp_.path() / "tmp").string(), "--settings", settings_.string(),
                                     "--trace", (temp_.path() / (name + ".trace.jsonl")).string()};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    std::string traceOf(const std::string& name) {
        return engine::readBoundedFile(temp_.path() / (name + ".trace.jsonl"), 1 << 24).text.value_or("<none>");
    }
    std::string fileOf(const std::string& name, const std::string& file) {
        return engine::readBoundedFile(temp_.path() / name / file, 1 << 24).text.value_or("<none>");
    }
    static std::vector<std::string> play(LiveGame& game, const std::vector<std::string>& lines) {
        std::vector<std::string> answers;
        for (const auto& line : lines) answers.push_back(game.send(line));
        return answers;
    }
};

TEST_F(LiveSnapshots, ARestoredSessionAnswersAndTracesAsTheSnapshottedOneWouldHave) {
    const std::vector<std::string> level2{"--scene", "balance_level2", "--seed", "5"};
    std::vector<std::string> straight;
    {
        LiveGame game(args("straight", level2));
        game.command("wait 1200");
        straight = play(game, kMoves);
        EXPECT_EQ(game.send("quit"), R"({"ok":true})");
        EXPECT_EQ(game.closeAndWait(), 0);
    }
    LiveGame game(args("restored", level2));
    game.command("wait 1200");
    game.command("snapshot before-moves");
    // Another way first: a drop far to the left, and time for the clock and the checks.
    play(game, {"drag 160 60 60 250 100", "wait 2500", "snapshot elsewhere", "drag 160 60 250 250 100", "wait 900"});
    game.command("restore before-moves");
    EXPECT_EQ(play(game, kMoves), straight);
    game.command("restore elsewhere");
    game.command("restore before-moves");  // a snapshot is kept after a restore, and each is kept
    EXPECT_EQ(play(game, kMoves), straight);
    EXPECT_EQ(game.send("quit"), R"({"ok":true})");
    EXPECT_EQ(game.closeAndWait(), 0);
    EXPECT_EQ(traceOf("restored"), traceOf("straight"));
}

TEST_F(LiveSnapshots, TheSavesComeBackAsTheSnapshotHadThem) {
    LiveGame game(args("saves", {"--seed", "3"}));
    game.command("wait 1000");
    const std::string before = fileOf("saves", "gameData.txt");
    game.command("snapshot menu");
    EXPECT_EQ(game.touch("tap 248 342"), "button");  // the sound toggle saves its setting
    game.command("wait 100");
    ASSERT_NE(fileOf("saves", "gameData.txt"), before);
    { std::ofstream(temp_.path() / "saves" / "made-later.txt") << "x"; }
    game.command("restore menu");
    EXPECT_EQ(fileOf("saves", "gameData.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "saves" / "made-later.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp_.path() / "saves" / "brimble.lock"));  // the lock is left alone
    EXPECT_EQ(game.closeAndWait(), 0);
}

TEST_F(LiveSnapshots, AtMostSixtyFourNamesAreKeptAndAKeptNameIsReplaced) {
    LiveGame game(args("limit"));
    game.command("wait 100");
    for (std::size_t i = 0; i < engine::kSnapshotLimit; ++i) game.command("snapshot s" + std::to_string(i));
    const std::string refused = game.send("snapshot one-more");
    EXPECT_EQ(refused.rfind(R"({"ok":false,"error":"too many snapshots (64); )", 0), 0u) << refused;
    game.command("wait 500");
    game.command("snapshot s0");  // replaced: taken again at 600 ms
    game.command("wait 500");
    game.command("restore s0");
    EXPECT_EQ(game.state()["timeMs"].get<double>(), 600);
    game.command("restore s1");
    EXPECT_EQ(game.state()["timeMs"].get<double>(), 100);
    EXPECT_EQ(game.send("quit"), R"({"ok":true})");
    EXPECT_EQ(game.closeAndWait(), 0);
}

TEST_F(LiveSnapshots, TheSessionsExitCodeComesFromItsLastCopy) {
    // A script that fails after a restore: the process started ends with the failure's code.
    harness::ProcessResult r =
        harness::runBrimble(args("script", {"--headless", "--script", "-"}),
                            "wait 100\nsnapshot a\nwait 100\nrestore a\nstate -\nalert 1\nwait 100\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("6: no alert is open"), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["timeMs"].get<double>(), 100);
}

TEST_F(LiveSnapshots, AScriptGoesOnAfterItsRestoreWithTheSnapshotsGame) {
    std::string moves;
    for (const auto& line : kMoves) moves += line + "\n";
    const std::string prefix = "wait 1200\n";
    const std::vector<std::string> level2{"--headless", "--script", "-", "--scene", "balance_level2", "--seed", "5"};
    harness::ProcessResult straight = harness::runBrimble(args("plain", level2), prefix + moves);
    harness::ProcessResult restored = harness::runBrimble(
        args("rewound", level2), prefix + "snapshot a\ndrag 160 60 60 250 100\nwait 3000\nrestore a\n" + moves);
    ASSERT_EQ(straight.exitCode, 0) << straight.err;
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(restored.out, straight.out);
    EXPECT_EQ(traceOf("rewound"), traceOf("plain"));
}

TEST_F(LiveSnapshots, TheWindowsRestoreIsStillAnEvent) {
    harness::ProcessResult r = harness::runBrimble(args("window", {"--headless", "--script", "-"}),
                                                   "minimize\nwait 100\nrestore\nwait 100\nstate -\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(nlohmann::json::parse(r.out)["timeMs"].get<double>(), 200);  // the clock stood while minimised
}

}  // namespace
