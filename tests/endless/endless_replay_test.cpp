// A recording carries the high scores and the daily challenge's day, so that a session that
// shows them replays to its digest on any machine, any day.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "flows/flow_support.h"
#include "game/storage/high_scores.h"
#include "harness/temp_dir.h"

namespace {

using namespace flowtest;

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EndlessReplay, TheHighScoresGoInTheHeadAndTheReplayShowsThem) {
    harness::TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    {
        game::HighScores scores(data / "data.db");
        ASSERT_TRUE(scores.recordEndless({23, 40, 130, "2026-12-24"}));
        ASSERT_TRUE(scores.recordDaily({9, 18, 61, "1970-01-01"}));
    }
    const auto recording = dir.path() / "hub.replay";
    {
        harness::HeadlessGame game(harness::HeadlessGame::Options{.dataDir = data, .recordFile = recording});
        game.wait(kFadeDoneMs);
        tapImage(game, "endless.png");
        game.wait(kFadeDoneMs);
        EXPECT_FALSE(game.findText("BEST  23 m").is_null());
        EXPECT_FALSE(game.findText("TODAY 1970-01-01   BEST  9 m").is_null());
        game.finishRecording();
    }
    const std::string text = readAll(recording);
    EXPECT_NE(text.find("\nscore endless 23 40 130 2026-12-24\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nscore daily 9 18 61 1970-01-01\n"), std::string::npos);
    EXPECT_EQ(text.find("\nday "), std::string::npos) << "a headless session's day goes without saying";
    // Replayed in a directory of its own, without the scores: the head lays them.
    EXPECT_EQ(harness::runBrimble({"--headless", "--script", recording.string()}).exitCode, 0);

    // A recording made in the window on another day replays that day's challenge.
    const auto otherDay = dir.path() / "other-day.replay";
    {
        std::string withDay = text;
        withDay.insert(withDay.find("\nscore "), "\nday 2026-12-25");
        std::ofstream(otherDay) << withDay;
    }
    EXPECT_EQ(harness::runBrimble({"--headless", "--script", otherDay.string()}).exitCode, 4)
        << "the hub shows another day, so the digest is not the recorded one";
}

TEST(EndlessReplay, ABadScoreOrDayLineIsABadScriptLine) {
    for (const char* line : {"score endless 5 3 7", "score tall 5 3 7 2026-12-25", "score daily 5 3 7 2026-02-30",
                             "score daily -5 3 7 2026-02-03", "day yesterday", "day 2026-12-25 extra"}) {
        const std::string script = std::string("version x\nseed 1\nscene balance_menu\n") + line + "\nwait 100\n";
        const auto result = harness::runBrimble({"--headless", "--script", "-"}, script);
        EXPECT_EQ(result.exitCode, 2) << line << ": " << result.err;
    }
}

}  // namespace
