// The endless run's high scores in "data.db": the ten best kept in order, a day's best per
// day, the level records left alone, and a file that cannot be used giving empty lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/storage/high_scores.h"
#include "game/storage/level_records.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::HighScore;
using game::HighScores;

// Reduces a score list to its heights without reordering, so a single comparison in a test checks
// which runs were kept, how many and in what order.
std::vector<int> metresOf(const std::vector<HighScore>& scores) {
    std::vector<int> metres;
    for (const HighScore& score : scores) metres.push_back(score.metres);
    return metres;
}

class HighScoresTest : public testing::Test {
protected:
    ScratchDir dir;
    // Declared after dir because members are initialised in that order and the path is built from
    // it. Just the path is made here; no file exists until a test writes one.
    fs::path file = dir.path() / "data.db";
};

TEST_F(HighScoresTest, KeepsTheTenBestHighestFirstThenTheQuicker) {
    HighScores scores(file);
    EXPECT_TRUE(scores.endlessBest().empty()) << "no table yet: nothing, and nothing made";
    EXPECT_EQ(scores.bestEndlessMetres(), 0);
    // The order makes each run earn a place when it comes. The eleventh, 3 m, meets a full list
    // whose lowest is 2 and pushes that out; the twelfth, 23 m, then pushes out the 3. That leaves
    // 5 as the lowest, so the 4 m run below is refused.
    const int heights[] = {5, 14, 8, 20, 11, 2, 17, 14, 26, 9, 3, 23};
    for (int i = 0; i < 12; ++i) {
        // Later runs are quicker, as the seconds fall from 100 by one each time: the 14 m runs at
        // i = 1 and i = 7 take 99 s and 93 s. The remainder keeps the day at two digits, and i =
        // 8, the 26 m run, gets the 28th.
        EXPECT_TRUE(scores.recordEndless({heights[i], 10 + i, 100 - i, "2026-12-2" + std::to_string(i % 10)}))
            << "among the ten best when it came: " << heights[i];
    }
    EXPECT_FALSE(scores.recordEndless({4, 9, 30, "2026-12-25"})) << "below the ten best";
    EXPECT_EQ(metresOf(scores.endlessBest()), (std::vector<int>{26, 23, 20, 17, 14, 14, 11, 9, 8, 5}));
    // Of the two 14 m runs the quicker (the later one, 93 s against 99 s) stands first.
    EXPECT_EQ(scores.endlessBest()[4].seconds, 93);
    EXPECT_EQ(scores.bestEndlessMetres(), 26);
    EXPECT_EQ(scores.endlessBest()[0].date, "2026-12-28");
}

TEST_F(HighScoresTest, ADayKeepsItsBestRunAndTheLatestDayComesFirst) {
    HighScores scores(file);
    EXPECT_TRUE(scores.recordDaily({8, 20, 60, "2026-12-24"}));
    EXPECT_TRUE(scores.recordDaily({5, 12, 40, "2026-12-25"}));
    EXPECT_TRUE(scores.recordDaily({11, 25, 80, "2026-12-25"}));
    // This run is lower than the 11 m already kept for the day, yet the call still gives true.
    // Unlike recordEndless, its result does not tell whether the run entered the list.
    EXPECT_TRUE(scores.recordDaily({7, 15, 50, "2026-12-25"}));
    const std::vector<HighScore> days = scores.dailyBest();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], (HighScore{11, 25, 80, "2026-12-25"}));
    EXPECT_EQ(days[1], (HighScore{8, 20, 60, "2026-12-24"}));
    EXPECT_EQ(scores.bestDailyMetres("2026-12-25"), 11);
    EXPECT_EQ(scores.bestDailyMetres("2026-12-26"), 0);
    EXPECT_TRUE(scores.endlessBest().empty()) << "daily runs are not endless ones";
}

TEST_F(HighScoresTest, TheLevelRecordsBesideThemStayAsTheyWereAndTheScoresOutliveTheConnection) {
    {
        // Each object lives in a block of its own, so the checks after the blocks read what
        // reached the file and not what an earlier object still held in memory.
        game::LevelRecords records(file);
        ASSERT_TRUE(records.createAndSeed());
        records.recordWin(3, 1, {40, 900, 2});
    }
    {
        HighScores scores(file);
        ASSERT_TRUE(scores.recordEndless({12, 30, 90, "2026-12-25"}));
    }
    game::LevelRecords records(file);
    EXPECT_EQ(records.bestScore(3, 1), 900);
    EXPECT_EQ(records.starsOfLevel(3), 2);
    HighScores again(file);
    EXPECT_EQ(metresOf(again.endlessBest()), (std::vector<int>{12}));
}

TEST_F(HighScoresTest, TextInTheNumberColumnsCountsAsNothingAndSqlInADateIsData) {
    HighScores scores(file);
    // Pasted into the SQL text, this date would end its string and start a second statement that
    // drops the table. The insert further down also needs that table to be there still.
    ASSERT_TRUE(scores.recordDaily({4, 9, 30, "x'); DROP TABLE endlessScores; --"}));
    EXPECT_EQ(scores.dailyBest().at(0).date, "x'); DROP TABLE endlessScores; --");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite column types are affinities, so an ordinary table takes text and a blob in number
    // columns. The row is written past HighScores to get such values in at all.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO endlessScores (kind, metres, pieces, seconds, date) "
                               "VALUES ('endless', 'tall', x'00', 'long', '2026-12-25')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::vector<HighScore> best = scores.endlessBest();
    ASSERT_EQ(best.size(), 1u);
    // The odd row is kept and each unusable number reads as 0; the daily run recorded above is not
    // counted among the endless ones.
    EXPECT_EQ(best[0], (HighScore{0, 0, 0, "2026-12-25"}));
}

TEST_F(HighScoresTest, AFileThatCannotBeOpenedGivesEmptyListsAndSavesNothing) {
    fs::create_directories(dir.path() / "closed");
    // SQLite creates a missing file but not a missing folder, so nothing can be opened at this
    // path.
    HighScores scores(dir.path() / "closed" / "missing-dir" / "data.db");
    EXPECT_FALSE(scores.recordEndless({12, 30, 90, "2026-12-25"}));
    EXPECT_TRUE(scores.endlessBest().empty());
    EXPECT_EQ(scores.bestDailyMetres("2026-12-25"), 0);
}

}  // namespace
