// The level records in "data.db": the table's shape, its seeding, every read and update.
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/storage/level_records.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::LevelRecords;

// Reads the file through a connection of its own, as another tool would.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~RawDatabase() { sqlite3_close(db_); }

    // Every row of a query, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }
    void exec(const std::string& sql) { EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

class LevelRecordsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(records.createAndSeed()); }

    // levelScore, levelBestScore, totalStar of a level's row.
    std::vector<std::string> scoreColumns(int levelNo) {
        return raw.rows("SELECT levelScore, levelBestScore, totalStar FROM levelInformation1 WHERE levelNo = " +
                        std::to_string(levelNo))
            .at(0);
    }
    std::vector<std::string> timeColumns(int levelNo) {
        return raw.rows("SELECT levelTime, levelBestTime FROM levelInformation1 WHERE levelNo = " +
                        std::to_string(levelNo))
            .at(0);
    }

    ScratchDir scratch;
    fs::path file = scratch / "data.db";
    LevelRecords records{file};
    RawDatabase raw{file};
};

TEST_F(LevelRecordsTest, TableHasExactlyTheColumnsTypesAndOrder) {
    const std::vector<std::vector<std::string>> expected = {
        {"0", "id", "INTEGER", "1"},          {"1", "levelNo", "INTEGER", "0"},
        {"2", "gameMode", "INTEGER", "0"},    {"3", "totalRetry", "INTEGER", "0"},
        {"4", "levelScore", "INTEGER", "0"},  {"5", "levelBestScore", "INTEGER", "0"},
        {"6", "levelTime", "INTEGER", "0"},   {"7", "levelBestTime", "INTEGER", "0"},
        {"8", "lockedLevels", "INTEGER", "0"}, {"9", "totalStar", "smallint", "0"},
    };
    EXPECT_EQ(raw.rows("SELECT cid, name, type, pk FROM pragma_table_info('levelInformation1')"), expected);
}

TEST_F(LevelRecordsTest, SeedsTwentyRowsOnceAndFillsAHalfSeededTable) {
    const auto seeded = [&] {
        return raw.rows(
            "SELECT COUNT(*), MIN(id), MAX(id), SUM(levelNo), SUM(gameMode), "
            "SUM(totalRetry + levelScore + levelBestScore + levelTime + levelBestTime + lockedLevels + totalStar), "
            "SUM(id = levelNo), COUNT(DISTINCT levelNo) FROM levelInformation1");
    };
    const std::vector<std::vector<std::string>> twentyRows = {{"20", "1", "20", "210", "20", "0", "20", "20"}};
    EXPECT_EQ(seeded(), twentyRows);
    EXPECT_TRUE(records.isSeeded());

    // Seeding again (another menu build, another run) adds nothing.
    ASSERT_TRUE(records.createAndSeed());
    LevelRecords secondConnection(file);
    ASSERT_TRUE(secondConnection.createAndSeed());
    EXPECT_EQ(seeded(), twentyRows);

    // A table that lost rows gets back exactly the missing ones, and keeps the others.
    records.recordScoreAndStars(3, 1, 700, 2);
    raw.exec("DELETE FROM levelInformation1 WHERE levelNo > 12");
    EXPECT_FALSE(records.isSeeded());
    ASSERT_TRUE(records.createAndSeed());
    EXPECT_EQ(raw.rows("SELECT COUNT(*), COUNT(DISTINCT levelNo), SUM(levelNo) FROM levelInformation1"),
              (std::vector<std::vector<std::string>>{{"20", "20", "210"}}));
    EXPECT_EQ(records.bestScore(3, 1), 700);
}

struct ScoreCase {
    const char* name;
    int storedScore, storedBest, storedStars;
    int score, stars;
    int expectedScore, expectedBest, expectedStars;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

const ScoreCase kScoreCases[] = {
    {"firstWin", 0, 0, 0, 1200, 2, 1200, 1200, 2},
    {"lowerScoreKeepsBestAndStars", 900, 900, 3, 500, 3, 500, 900, 3},
    {"fewerStarsKeepStars", 900, 900, 3, 1500, 1, 1500, 1500, 3},
    {"moreStarsRaiseStars", 500, 500, 1, 400, 3, 400, 500, 3},
    {"equalScoreKeepsBest", 800, 800, 2, 800, 2, 800, 800, 2},
    // A latest score above the best (a file from elsewhere): the best never goes down.
    {"bestNeverDropsBelowLatest", 900, 300, 1, 100, 1, 100, 900, 1},
};

class ScoreAndStars : public LevelRecordsTest, public testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreAndStars, RecordsTheWin) {
    const ScoreCase& c = GetParam();
    raw.exec("UPDATE levelInformation1 SET levelScore = " + std::to_string(c.storedScore) +
             ", levelBestScore = " + std::to_string(c.storedBest) + ", totalStar = " + std::to_string(c.storedStars) +
             " WHERE levelNo = 4");
    EXPECT_EQ(records.bestScore(4, 1), c.storedBest);
    records.recordScoreAndStars(4, 1, c.score, c.stars);
    EXPECT_EQ(scoreColumns(4), (std::vector<std::string>{std::to_string(c.expectedScore), std::to_string(c.expectedBest),
                                                         std::to_string(c.expectedStars)}));
    EXPECT_EQ(records.starsOfLevel(4), c.expectedStars);
    EXPECT_EQ(scoreColumns(5), (std::vector<std::string>{"0", "0", "0"})) << "another row changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreAndStars, testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeCase {
    const char* name;
    std::vector<int> winTimes;
    int expectedTime, expectedBest;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

const TimeCase kTimeCases[] = {
    {"noWin", {}, 0, 0},
    {"oneWin", {40}, 40, 40},
    {"slowerWinKeepsBest", {40, 55}, 55, 40},
    {"fasterWinLowersBest", {40, 25, 31}, 31, 25},
};

class WinTimes : public LevelRecordsTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(WinTimes, KeepLatestAndLowestTime) {
    const TimeCase& c = GetParam();
    for (int seconds : c.winTimes) records.recordWinTime(7, 1, seconds);
    EXPECT_EQ(timeColumns(7), (std::vector<std::string>{std::to_string(c.expectedTime), std::to_string(c.expectedBest)}));
    EXPECT_EQ(records.timeOfLevel(7, 1), c.expectedTime);
    EXPECT_EQ(records.highestWonLevel(1), c.winTimes.empty() ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinTimes, testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRecordsTest, ReadsFindTheirRowOrGiveZero) {
    records.recordWinTime(2, 1, 33);
    records.recordScoreAndStars(2, 1, 2500, 3);
    EXPECT_EQ(records.timeOfLevel(2, 1), 33);
    EXPECT_EQ(records.timeOfLevel(2, 2), 0) << "another game mode has no row";
    EXPECT_EQ(records.timeOfLevel(99, 1), 0);
    EXPECT_EQ(records.bestScore(99, 1), 0);
    EXPECT_EQ(records.starsOfLevel(99), 0);
    EXPECT_EQ(records.starsOfLevel(2), 3);

    // Stars are read whatever the game mode of the row.
    raw.exec("UPDATE levelInformation1 SET gameMode = 2 WHERE levelNo = 2");
    EXPECT_EQ(records.starsOfLevel(2), 3);
    EXPECT_EQ(records.bestScore(2, 1), 0);

    // A value out of the range of stars is shown as the nearest valid one.
    raw.exec("UPDATE levelInformation1 SET totalStar = 40 WHERE levelNo = 6");
    EXPECT_EQ(records.starsOfLevel(6), 3);
}

TEST_F(LevelRecordsTest, TotalScoreCountsTheBestOfEveryWinIncludingTheLatest) {
    EXPECT_EQ(records.totalScore(), 0);
    records.recordScoreAndStars(1, 1, 500, 1);
    records.recordScoreAndStars(2, 1, 700, 2);
    EXPECT_EQ(records.totalScore(), 1200);
    records.recordScoreAndStars(1, 1, 300, 1);  // worse: the best of level 1 stays 500
    EXPECT_EQ(records.totalScore(), 1200);
    records.recordScoreAndStars(15, 1, 2000000000, 3);
    records.recordScoreAndStars(14, 1, 2000000000, 3);
    EXPECT_EQ(records.totalScore(), 4000001200LL) << "the sum does not overflow an int";
}

TEST_F(LevelRecordsTest, AWinWhoseRowIsMissingIsStillRecorded) {
    raw.exec("DELETE FROM levelInformation1 WHERE levelNo = 9");
    records.recordWinTime(9, 1, 20);
    records.recordScoreAndStars(9, 1, 4100, 2);
    EXPECT_EQ(raw.rows("SELECT COUNT(*), levelTime, levelBestScore, totalStar FROM levelInformation1 WHERE levelNo = 9"),
              (std::vector<std::vector<std::string>>{{"1", "20", "4100", "2"}}));
}

TEST(LevelRecordsFile, UnopenableFileReadsDefaultsAndWritesNothing) {
    ScratchDir scratch;
    fs::create_directory(scratch / "data.db");  // a directory where the file should be
    LevelRecords records(scratch / "data.db");
    EXPECT_FALSE(records.isOpen());
    EXPECT_FALSE(records.createAndSeed());
    EXPECT_FALSE(records.isSeeded());
    records.recordWinTime(1, 1, 10);
    records.recordScoreAndStars(1, 1, 100, 1);
    EXPECT_EQ(records.timeOfLevel(1, 1), 0);
    EXPECT_EQ(records.bestScore(1, 1), 0);
    EXPECT_EQ(records.starsOfLevel(1), 0);
    EXPECT_EQ(records.totalScore(), 0);
    EXPECT_EQ(records.highestWonLevel(1), 0);
}

TEST(LevelRecordsFile, WithoutTheTableReadsGiveZero) {
    ScratchDir scratch;
    LevelRecords records(scratch / "data.db");
    ASSERT_TRUE(records.isOpen());
    EXPECT_FALSE(records.isSeeded());
    records.recordScoreAndStars(1, 1, 100, 1);  // no table: nothing happens
    EXPECT_EQ(records.bestScore(1, 1), 0);
    EXPECT_EQ(records.totalScore(), 0);
}

TEST(LevelRecordsFile, TheCommandLineToolReadsTheFile) {
    if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command-line tool";
    ScratchDir scratch;
    {
        LevelRecords records(scratch / "data.db");
        ASSERT_TRUE(records.createAndSeed());
        records.recordWinTime(3, 1, 12);
        records.recordScoreAndStars(3, 1, 5600, 3);
    }
    const std::string command = "sqlite3 '" + (scratch / "data.db").string() +
                                "' 'SELECT COUNT(*), SUM(levelNo), MAX(levelBestScore), MAX(totalStar) "
                                "FROM levelInformation1; PRAGMA integrity_check;'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "20|210|5600|3\nok\n");
}

}  // namespace
