// The best runs in the game: a level's win keeps its recording from the level's start, a
// better win replaces it and a worse one does not, the grid offers it on the level's tile,
// and watching it replays it to its end in a game of its own, leaving the player's saves
// byte for byte as they were; a run edited by hand is refused with an alert and forgotten.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/replay/run_check.h"
#include "harness/best_run_game.h"

namespace {

namespace fs = std::filesystem;
using harness::GameWithRuns;
using harness::levelOneWinInputs;

// The watch mark of level 1: the top right corner of its tile.
constexpr float kMarkX = 84, kMarkY = 68;

// Every file under `dir` by its path, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = harness::readFile(entry.path());
    }
    return files;
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class BestRuns : public ::testing::Test {
protected:
    // Wins level 1 in a fresh game and gives back its kept run file's text.
    std::string winLevelOne(GameWithRuns& g) {
        g.game.run(levelOneWinInputs());
        EXPECT_TRUE(fs::exists(g.runFile()));
        return fs::exists(g.runFile()) ? harness::readFile(g.runFile()) : "";
    }
    // A data directory where level 1 is won and its run kept, by a game that has ended.
    fs::path wonData() {
        const fs::path dir = temp_.path() / "won";
        GameWithRuns g(dir);
        winLevelOne(g);
        return dir;
    }
    // From the menu to the level grid.
    static void openGrid(harness::HeadlessGame& game) {
        game.run("wait 400\ntap 160 220\nwait 1000\n");
        ASSERT_EQ(game.state()["scene"], "balance_levelSelection");
    }
    static bool markShown(harness::HeadlessGame& game) { return !game.findObject("watch-run.png").is_null(); }

    harness::TempDir temp_;
};

// A game killed during a level leaves its run's recording in the temporary directory; the
// next game removes it, and only the ones of games that have ended.
TEST_F(BestRuns, RunsLeftByGamesThatEndedAreRemovedAtStart) {
    const fs::path tmp = temp_.path() / "tmp";
    fs::create_directories(tmp);
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string endedRun = "run-" + std::to_string(ended) + "-balance_level3.replay";
    const std::string ownRun = "run-" + std::to_string(getpid()) + "-balance_level1.replay";
    const std::vector<std::string> kept = {ownRun, "run-1-balance_level2.replay", "run-12x-balance_level2.replay",
                                           "run--5-balance_level2.replay", "run-99.replay", "notes.txt"};
    for (const std::string& name : kept) std::ofstream(tmp / name) << "wait 10\n";
    std::ofstream(tmp / endedRun) << "wait 10\n";

    GameWithRuns g(temp_.path() / "data", tmp);
    EXPECT_FALSE(fs::exists(tmp / endedRun));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(tmp / name)) << name;
}

TEST_F(BestRuns, AWinKeepsARunThatReplaysToTheWin) {
    GameWithRuns g;
    const std::string text = winLevelOne(g);
    ASSERT_FALSE(text.empty());
    game::BestRunStore store(g.game.dataDir());
    auto run = store.read("level-1");
    ASSERT_TRUE(run);
    EXPECT_GT(run->score, 0);
    // It starts at the level, from the saves as they stood, with the random numbers drawn so far.
    EXPECT_NE(run->recording.find("\nscene balance_level1\n"), std::string::npos);
    EXPECT_NE(run->recording.find("\ndigest sha256 "), std::string::npos);
    const game::RunCheck check = game::checkRun(run->recording, BRIMBLE_ASSET_DIR);
    EXPECT_TRUE(check.played) << check.why;
    EXPECT_TRUE(check.won);
}

TEST_F(BestRuns, OnlyABetterWinReplacesTheKeptRun) {
    std::string won;
    {
        GameWithRuns first;
        won = winLevelOne(first);
    }
    ASSERT_FALSE(won.empty());
    const std::string firstLine = won.substr(0, won.find('\n'));
    const std::string rest = won.substr(won.find('\n'));
    struct Case {
        const char* what;
        std::string keptFirstLine;
        bool replaced;
    };
    const Case cases[] = {
        {"a higher kept score stays", "# best run level-1 score 99999999", false},
        {"the same score stays", firstLine, false},
        {"a lower kept score is beaten", "# best run level-1 score 1", true},
    };
    for (const Case& c : cases) {
        harness::TempDir data;
        writeText(data.path() / "runs" / "level-1.run", c.keptFirstLine + rest);
        GameWithRuns g(data.path());
        g.game.run(levelOneWinInputs());
        const std::string now = harness::readFile(g.runFile());
        EXPECT_EQ(now.substr(0, now.find('\n')), c.replaced ? firstLine : c.keptFirstLine) << c.what;
    }
}

TEST_F(BestRuns, ALevelLeftWithoutAWinKeepsNothing) {
    GameWithRuns g;
    // Into level 1 and out again through the pause screen's menu.
    g.game.run("tap 160 220\nwait 400\ntap 60 82\nwait 400\nkey Escape\nwait 400\nkey Escape\nwait 400\n");
    EXPECT_FALSE(fs::exists(g.runFile()));
    EXPECT_TRUE(!fs::exists(g.game.dataDir() / "runs") || fs::is_empty(g.game.dataDir() / "runs"));
}

TEST_F(BestRuns, TheGridOffersAWatchOnlyWhereARunIsKept) {
    {
        GameWithRuns fresh;
        openGrid(fresh.game);
        EXPECT_FALSE(markShown(fresh.game));
    }
    GameWithRuns g(wonData());
    openGrid(g.game);
    const nlohmann::json mark = g.game.findObject("watch-run.png");
    ASSERT_FALSE(mark.is_null());
    EXPECT_NEAR(mark["x"].get<double>(), kMarkX, 1);
    EXPECT_NEAR(mark["y"].get<double>(), kMarkY, 1);
}

TEST_F(BestRuns, WatchingPlaysTheRunToItsEndAndLeavesTheSavesAsTheyWere) {
    const fs::path data = wonData();
    GameWithRuns g(data);
    openGrid(g.game);
    const auto before = snapshot(data);
    const std::string stepsBefore = std::to_string(g.game.engine().stepCount());
    testing::internal::CaptureStderr();
    g.game.tap(kMarkX, kMarkY);
    g.game.run("wait 500\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    // Back on the grid, nothing to answer, the mark still there, the saves byte for byte.
    const nlohmann::json state = g.game.state();
    EXPECT_EQ(state["scene"], "balance_levelSelection");
    EXPECT_TRUE(state["alerts"].empty()) << state["alerts"];
    EXPECT_TRUE(markShown(g.game));
    EXPECT_EQ(snapshot(data), before);
}

TEST_F(BestRuns, ARunEditedByHandIsRefusedAndForgotten) {
    struct Case {
        const char* what;
        std::string from, to;
    };
    const Case cases[] = {
        {"an input moved", "\ndown 160 60\n", "\ndown 100 60\n"},
        {"another digest", "\ndigest sha256 ", "\ndigest sha256 00"},
        {"a line that writes a file", "\ndigest sha256 ", "\nstate /tmp/brimble-run-state.json\ndigest sha256 "},
    };
    for (const Case& c : cases) {
        const fs::path data = temp_.path() / (std::string("tampered-") + c.what);
        {
            GameWithRuns won(data);
            winLevelOne(won);
        }
        const fs::path runFile = data / "runs" / "level-1.run";
        std::string text = harness::readFile(runFile);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        writeText(runFile, text);

        GameWithRuns g(data);
        openGrid(g.game);
        ASSERT_TRUE(markShown(g.game)) << c.what;
        testing::internal::CaptureStderr();
        g.game.tap(kMarkX, kMarkY);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no longer replays as it was recorded"), std::string::npos) << c.what << ": " << said;
        const nlohmann::json state = g.game.state();
        ASSERT_EQ(state["alerts"].size(), 1u) << c.what;
        EXPECT_FALSE(fs::exists(runFile)) << c.what;
        EXPECT_FALSE(markShown(g.game)) << c.what;
        EXPECT_FALSE(fs::exists("/tmp/brimble-run-state.json"));
    }
}

// The mark is reached as every other thing of the grid is: by the focus ring's keys and by
// the gamepad. A refused run shows it was pressed: the alert says so.
TEST_F(BestRuns, TheMarkAnswersTheKeysAndTheGamepad) {
    struct Case {
        const char* way;
        const char* presses;
    };
    const Case cases[] = {
        {"keys", "key Tab\nkey Tab\nkey Return\nwait 200\n"},  // the back button, then the mark above tile 1
        {"gamepad", "pad rb\npad rb\npad a\nwait 200\n"},
    };
    const fs::path won = wonData();
    for (const Case& c : cases) {
        harness::TempDir data;
        fs::copy(won, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path runFile = data.path() / "runs" / "level-1.run";
        std::string text = harness::readFile(runFile);
        text.replace(text.find("\ndigest sha256 "), 15, "\ndigest sha256 00");
        writeText(runFile, text);
        GameWithRuns g(data.path());
        openGrid(g.game);
        testing::internal::CaptureStderr();
        g.game.run(c.presses);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.game.state()["alerts"].size(), 1u) << c.way;
        EXPECT_FALSE(fs::exists(runFile)) << c.way;
    }
}

// A recorded session that shows and watches a kept run replays to its digest: its head
// names the runs kept, so the replay's grid shows the same marks, and the watch of a run it
// does not hold counts as watched.
TEST_F(BestRuns, ASessionThatWatchedARunReplaysToItsDigest) {
    const fs::path data = wonData();
    const fs::path settings = harness::writeTestSettings(temp_.path() / "links.json");
    writeText(temp_.path() / "watch.txt",
              "wait 400\ntap 160 220\nwait 1000\nkey Tab\nkey Tab\nwait 100\ntap 84 68\nwait 500\n");
    const std::vector<std::pair<std::string, std::string>> env{{"XDG_DATA_HOME", (temp_.path() / "home").string()}};
    harness::ProcessResult recorded = harness::runBrimble(
        {"--headless", "--script", (temp_.path() / "watch.txt").string(), "--data-dir", data.string(), "--settings",
         settings.string(), "--seed", "3", "--record", (temp_.path() / "watch.replay").string()},
        "", env);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string recording = harness::readFile(temp_.path() / "watch.replay");
    EXPECT_NE(recording.find("\nruns kept level-1\n"), std::string::npos);
    harness::ProcessResult replayed =
        harness::runBrimble({"--headless", "--script", (temp_.path() / "watch.replay").string()}, "", env);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
}

}  // namespace
