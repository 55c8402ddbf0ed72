// The runs of the high scores: an endless or daily run that enters the high scores keeps its
// recording under its row's key, one that replays to the same height; a run whose row left
// the ten best is dropped; the scores screen marks only the lines whose run is kept, and
// watching one leaves the data directory byte for byte as it was; a run edited by hand is
// refused with an alert and forgotten.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "flows/flow_support.h"
#include "game/replay/run_check.h"
#include "game/storage/best_runs.h"
#include "game/storage/high_scores.h"
#include "harness/best_run_game.h"

namespace {

namespace fs = std::filesystem;
using harness::GameWithRuns;
using namespace flowtest;

// How the hub opens each kind of run, and the keys its runs are kept under.
struct RunKind {
    const char* button;
    const char* keyPrefix;
    const char* markName;
};
const RunKind kEndless{"endless-run.png", "endless-", "endlessScoreWatch"};
const RunKind kDaily{"daily.png", "daily-", "dailyScoreWatch"};

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = harness::readFile(entry.path());
    }
    return files;
}

std::vector<std::string> keptKeys(const fs::path& dataDir) { return game::BestRunStore(dataDir).keys(); }

// Gives the first run kept in `dataDir` another digest, as a hand or another version would.
fs::path editFirstRun(const fs::path& dataDir) {
    const fs::path file = game::BestRunStore(dataDir).fileOf(keptKeys(dataDir).front());
    std::string text = harness::readFile(file);
    text.replace(text.find("\ndigest sha256 "), 15, "\ndigest sha256 00");
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

nlohmann::json named(harness::HeadlessGame& game, const std::string& name) {
    const nlohmann::json state = game.state();
    for (const auto& object : state["objects"]) {
        if (object.value("name", std::string()) == name) return object;
    }
    return nullptr;
}

// From the menu through the hub into a run, whose pieces are then thrown off the side as
// they come (no piece reshaped, so that the inputs alone replay it) until the run is over.
void playAndLose(harness::HeadlessGame& game, const RunKind& kind) {
    game.wait(kFadeDoneMs);
    tapImage(game, "endless.png");
    game.wait(kFadeDoneMs);
    tapImage(game, kind.button);
    game.wait(kFadeDoneMs + 200);
    for (int i = 0; i < 12 && levelPhase(game) != "lost"; ++i) {
        game.drag(160, 60, i % 2 ? 0 : 320, 120, 50);
        game.wait(2500);
    }
    ASSERT_EQ(levelPhase(game), "lost");
}

void openScoresFromMenu(harness::HeadlessGame& game) {
    game.wait(kFadeDoneMs);
    tapImage(game, "endless.png");
    game.wait(kFadeDoneMs);
    tapImage(game, "scores.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(game.state()["scene"], "balance_scores");
}

// From a run's results.
void openScores(harness::HeadlessGame& game) {
    tapImage(game, "scores-small.png");
    game.wait(kFadeDoneMs + 600);
    ASSERT_EQ(game.state()["scene"], "balance_scores");
}

class HighScoreRuns : public ::testing::Test {
protected:
    // A data directory where one run of `kind` was played, lost and kept, by a game that has ended.
    fs::path playedData(const RunKind& kind) {
        const fs::path dir = temp_.path() / kind.keyPrefix;
        GameWithRuns g(dir);
        playAndLose(g.game, kind);
        return dir;
    }
    harness::TempDir temp_;
};

TEST_F(HighScoreRuns, AHighScoreKeepsItsRunWhichReplaysToTheSameHeight) {
    for (const RunKind& kind : {kEndless, kDaily}) {
        const fs::path data = playedData(kind);
        const std::vector<std::string> keys = keptKeys(data);
        ASSERT_EQ(keys.size(), 1u) << kind.keyPrefix;
        EXPECT_EQ(keys.front().rfind(kind.keyPrefix, 0), 0u) << keys.front();
        auto run = game::BestRunStore(data).read(keys.front());
        ASSERT_TRUE(run);
        EXPECT_NE(run->recording.find("\ndigest sha256 "), std::string::npos);
        const game::RunCheck check = game::checkRun(run->recording, BRIMBLE_ASSET_DIR);
        EXPECT_TRUE(check.played) << check.why;
        ASSERT_TRUE(check.endlessHeight) << kind.keyPrefix;
        EXPECT_EQ(*check.endlessHeight, run->score);
    }
}

TEST_F(HighScoreRuns, ARunWhoseRowLeftTheTenBestIsDropped) {
    const fs::path data = playedData(kEndless);
    ASSERT_EQ(keptKeys(data).size(), 1u);
    {
        game::HighScores scores(data / "data.db");
        for (int i = 0; i < game::kKeptEndlessScores; ++i) ASSERT_TRUE(scores.recordEndless({50 + i, 10, 60, "1970-01-01"}));
    }
    GameWithRuns g(data);
    playAndLose(g.game, kEndless);  // as low as the first: outside the ten too
    EXPECT_TRUE(keptKeys(data).empty());
}

TEST_F(HighScoreRuns, TheScoresScreenMarksOnlyTheLinesWithAKeptRun) {
    GameWithRuns g;
    openScoresFromMenu(g.game);
    EXPECT_TRUE(named(g.game, kEndless.markName).is_null()) << "no run kept yet";

    const fs::path data = playedData(kEndless);
    {
        game::HighScores scores(data / "data.db");
        ASSERT_TRUE(scores.recordEndless({50, 10, 60, "1970-01-01"}));  // a row without a run
    }
    GameWithRuns again(data);
    playAndLose(again.game, kDaily);
    openScores(again.game);
    EXPECT_EQ(countShown(again.game, "watch-run.png"), 2) << "the two runs played, not the row added";
    const nlohmann::json line = named(again.game, "endlessScore");
    const nlohmann::json mark = named(again.game, kEndless.markName);
    ASSERT_FALSE(mark.is_null());
    EXPECT_NEAR(mark["y"].get<double>(), line["y"].get<double>() + 15, 1) << "beside the second line, the 0 m run";
}

TEST_F(HighScoreRuns, WatchingARunLeavesTheDataAsItWasAndAnEditedOneIsForgotten) {
    const fs::path data = playedData(kEndless);
    for (const bool edited : {false, true}) {
        if (edited) editFirstRun(data);
        GameWithRuns g(data);
        openScoresFromMenu(g.game);
        const nlohmann::json mark = named(g.game, kEndless.markName);
        ASSERT_FALSE(mark.is_null()) << edited;
        const auto before = snapshot(data);
        testing::internal::CaptureStderr();
        g.game.tap(mark["x"].get<float>(), mark["y"].get<float>());
        g.game.wait(500);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.game.state()["scene"], "balance_scores");
        if (!edited) {
            EXPECT_EQ(said, "");
            EXPECT_TRUE(g.game.state()["alerts"].empty());
            EXPECT_EQ(snapshot(data), before);
        } else {
            EXPECT_NE(said.find("no longer replays as it was recorded"), std::string::npos) << said;
            EXPECT_EQ(g.game.state()["alerts"].size(), 1u);
            EXPECT_TRUE(keptKeys(data).empty());
            EXPECT_TRUE(named(g.game, kEndless.markName).is_null());
        }
    }
}

// The mark is reached by the focus ring's keys and by the gamepad, as the screen's Back is:
// an edited run shows the press by its alert.
TEST_F(HighScoreRuns, TheMarkAnswersTheKeysAndTheGamepad) {
    const fs::path played = playedData(kEndless);
    for (const char* presses : {"key Tab\nkey Tab\nkey Return\nwait 200\n", "pad rb\npad rb\npad a\nwait 200\n"}) {
        harness::TempDir data;
        fs::copy(played, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path file = editFirstRun(data.path());
        GameWithRuns g(data.path());
        openScoresFromMenu(g.game);
        testing::internal::CaptureStderr();
        g.game.run(presses);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.game.state()["alerts"].size(), 1u) << presses;
        EXPECT_FALSE(fs::exists(file)) << presses;
    }
}

}  // namespace
