// The level records in "data.db": the table's shape, its seeding, every read and update.
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "game/storage/level_records.h"
#include "harness/file_size_limit.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::LevelRecords;

// Reads the file through a connection of its own, as another tool would.
class RawDatabase {
public:
    // EXPECT is used since ASSERT returns from the function, which a constructor does not allow.
    // Opening creates the file if it is missing.
    explicit RawDatabase(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~RawDatabase() { sqlite3_close(db_); }

    // Every row of a query, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* stmt = nullptr;
        // If the statement does not compile, stmt stays null: the failure is reported, the loop is
        // skipped and the result is empty. Finalizing a null statement does nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                // The text belongs to SQLite and lasts until the next step or finalize, so it is
                // copied into a string here.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }
    // Runs statements whose rows do not matter. The connection stays open between calls, so a
    // transaction begun in one call holds its lock until a later call commits it.
    void exec(const std::string& sql) { EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

class LevelRecordsTest : public testing::Test {
protected:
    // Every test on this fixture, and on those derived from it, starts from the seeded table.
    void SetUp() override { ASSERT_TRUE(records.createAndSeed()); }

    // levelScore, levelBestScore, totalStar of a level's row.
    std::vector<std::string> scoreColumns(int levelNo) {
        // at(0) throws if the level has no row, which fails the test with an exception instead of
        // reading past the end of an empty result.
        return raw.rows("SELECT levelScore, levelBestScore, totalStar FROM levelInformation1 WHERE levelNo = " +
                        std::to_string(levelNo))
            .at(0);
    }
    // The latest time comes first and the lowest second, as text.
    std::vector<std::string> timeColumns(int levelNo) {
        return raw.rows("SELECT levelTime, levelBestTime FROM levelInformation1 WHERE levelNo = " +
                        std::to_string(levelNo))
            .at(0);
    }

    // The order of these four matters. Each is built from the ones above it, and on destruction
    // both connections go before the scratch directory does.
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
    // Called anew for each check, it squeezes the table into one row. The levels add up to 20 * 21
    // / 2 = 210, the result columns to 0, and id = levelNo counts 1 for each row where the two
    // agree, so 20 means they agree in all rows.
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
    // Levels 13 to 20 go, eight rows. Twelve are left, which must not pass for seeded; the score
    // of level 3 shows that filling the gap does not reset the rows that stayed.
    raw.exec("DELETE FROM levelInformation1 WHERE levelNo > 12");
    EXPECT_FALSE(records.isSeeded());
    ASSERT_TRUE(records.createAndSeed());
    EXPECT_EQ(raw.rows("SELECT COUNT(*), COUNT(DISTINCT levelNo), SUM(levelNo) FROM levelInformation1"),
              (std::vector<std::vector<std::string>>{{"20", "20", "210"}}));
    EXPECT_EQ(records.bestScore(3, 1), 700);
}

// The stored values are put into the row first, then one win of score and stars is recorded, and
// the expected values are what the row must hold afterwards.
struct ScoreCase {
    const char* name;
    int storedScore, storedBest, storedStars;
    int score, stars;
    int expectedScore, expectedBest, expectedStars;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// The latest score is overwritten by each win, the stars keep the higher number, and the best is
// the highest of the old best, the old latest and the new score. In the last case that is the
// highest of 300, 900 and 100, so 900.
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
    // Written past the class, so that a case can start from a row its own methods would not leave,
    // such as a latest score above the best.
    raw.exec("UPDATE levelInformation1 SET levelScore = " + std::to_string(c.storedScore) +
             ", levelBestScore = " + std::to_string(c.storedBest) + ", totalStar = " + std::to_string(c.storedStars) +
             " WHERE levelNo = 4");
    // Reading gives the best column as it stands, 300 in the last case; the higher latest score is
    // taken into account when the next win is written.
    EXPECT_EQ(records.bestScore(4, 1), c.storedBest);
    records.recordScoreAndStars(4, 1, c.score, c.stars);
    EXPECT_EQ(scoreColumns(4), (std::vector<std::string>{std::to_string(c.expectedScore), std::to_string(c.expectedBest),
                                                         std::to_string(c.expectedStars)}));
    EXPECT_EQ(records.starsOfLevel(4), c.expectedStars);
    EXPECT_EQ(scoreColumns(5), (std::vector<std::string>{"0", "0", "0"})) << "another row changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreAndStars, testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Win times are recorded in the order listed; the expected values are the latest and the lowest of
// them.
struct TimeCase {
    const char* name;
    std::vector<int> winTimes;
    int expectedTime, expectedBest;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// A stored 0 means no time yet and does not count as the lowest: the first win of 40 makes the
// best 40. After 40, 25 and 31 the latest is 31 and the best 25.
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
    // A recorded time is enough for a level to count as won; no score or stars were written here.
    EXPECT_EQ(records.highestWonLevel(1), c.winTimes.empty() ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinTimes, testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRecordsTest, ReadsFindTheirRowOrGiveZero) {
    records.recordWinTime(2, 1, 33);
    records.recordScoreAndStars(2, 1, 2500, 3);
    EXPECT_EQ(records.timeOfLevel(2, 1), 33);
    // Times and scores are looked up by level and game mode together, so the right level in the
    // wrong mode finds nothing.
    EXPECT_EQ(records.timeOfLevel(2, 2), 0) << "another game mode has no row";
    EXPECT_EQ(records.timeOfLevel(99, 1), 0);
    EXPECT_EQ(records.bestScore(99, 1), 0);
    EXPECT_EQ(records.starsOfLevel(99), 0);
    EXPECT_EQ(records.starsOfLevel(2), 3);

    // Stars are read whatever the game mode of the row.
    raw.exec("UPDATE levelInformation1 SET gameMode = 2 WHERE levelNo = 2");
    // The same row, now in mode 2, still gives its stars because starsOfLevel takes no mode, while
    // bestScore for mode 1 no longer finds it.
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
    // 500 + 700 + 2 * 2000000000 is 4000001200, above the largest int of 2147483647, so both the
    // sum and the return type must be wider.
    EXPECT_EQ(records.totalScore(), 4000001200LL) << "the sum does not overflow an int";
}

TEST_F(LevelRecordsTest, AWinWhoseRowIsMissingIsStillRecorded) {
    raw.exec("DELETE FROM levelInformation1 WHERE levelNo = 9");
    records.recordWinTime(9, 1, 20);
    records.recordScoreAndStars(9, 1, 4100, 2);
    // A count of 1 shows that the first call inserted the row and the second updated it; two
    // inserts would have split the time and the score over two rows.
    EXPECT_EQ(raw.rows("SELECT COUNT(*), levelTime, levelBestScore, totalStar FROM levelInformation1 WHERE levelNo = 9"),
              (std::vector<std::vector<std::string>>{{"1", "20", "4100", "2"}}));
}

TEST(LevelRecordsFile, UnopenableFileReadsDefaultsAndWritesNothing) {
    ScratchDir scratch;
    // SQLite does not create folders, so the open fails and each call below works without a usable
    // connection. Writes must return quietly and reads give their defaults.
    LevelRecords records(scratch / "no such folder" / "data.db");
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
    // Opening alone makes no table. recordScoreAndStars does not make one either, unlike
    // recordWin, which creates and seeds it.
    ASSERT_TRUE(records.isOpen());
    EXPECT_FALSE(records.isSeeded());
    records.recordScoreAndStars(1, 1, 100, 1);  // no table: nothing happens
    EXPECT_EQ(records.bestScore(1, 1), 0);
    EXPECT_EQ(records.totalScore(), 0);
}

TEST(LevelRecordsFile, TheCommandLineToolReadsTheFile) {
    // The shell's command -v fails if the tool is not installed; the test is then skipped, not
    // failed.
    if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command-line tool";
    ScratchDir scratch;
    {
        // The block closes this connection before the tool opens the file.
        LevelRecords records(scratch / "data.db");
        ASSERT_TRUE(records.createAndSeed());
        records.recordWinTime(3, 1, 12);
        records.recordScoreAndStars(3, 1, 5600, 3);
    }
    // The path and the SQL are each quoted as one shell argument. The tool prints the columns of a
    // row with bars between them, and integrity_check adds a line saying ok if the file is sound.
    const std::string command = "sqlite3 '" + (scratch / "data.db").string() +
                                "' 'SELECT COUNT(*), SUM(levelNo), MAX(levelBestScore), MAX(totalStar) "
                                "FROM levelInformation1; PRAGMA integrity_check;'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the tool to end and gives its exit status, so 0 means that it ran both
    // statements without an error.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "20|210|5600|3\nok\n");
}

// The wins are recorded in turn on one level, and expected is that level's row after the last of
// them.
struct WinCase {
    const char* name;
    std::vector<game::WinRecord> wins;
    std::vector<std::string> expected;  // levelTime, levelBestTime, levelScore, levelBestScore, totalStar
};

void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

// A win is written as time, score, stars. In worseWinKeepsTheBests the second win sets the latest
// time to 50 and the latest score to 900, while 25, 5100 and 3 stay as bests. In the last case -5
// and -100 become 0 and 9 stars become 3.
const WinCase kWinCases[] = {
    {"firstWin", {{40, 3200, 2}}, {"40", "40", "3200", "3200", "2"}},
    {"betterWin", {{40, 3200, 2}, {25, 5100, 3}}, {"25", "25", "5100", "5100", "3"}},
    {"worseWinKeepsTheBests", {{25, 5100, 3}, {50, 900, 1}}, {"50", "25", "900", "5100", "3"}},
    {"outOfRangeValuesAreBounded", {{-5, -100, 9}}, {"0", "0", "0", "0", "3"}},
};

class WholeWins : public LevelRecordsTest, public testing::WithParamInterface<WinCase> {};

TEST_P(WholeWins, AreStoredTogether) {
    // A true result is demanded for each win, out-of-range ones included: they are bounded, not
    // refused.
    for (const game::WinRecord& win : GetParam().wins) ASSERT_TRUE(records.recordWin(6, 1, win));
    EXPECT_EQ(raw.rows("SELECT levelTime, levelBestTime, levelScore, levelBestScore, totalStar FROM levelInformation1 "
                       "WHERE levelNo = 6"),
              (std::vector<std::vector<std::string>>{GetParam().expected}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeWins, testing::ValuesIn(kWinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRecordsTest, AWinThatCannotBeWrittenLeavesTheRowAsItWas) {
    ASSERT_TRUE(records.recordWin(2, 1, {30, 1000, 1}));
    // Another connection holds the write lock: the win fails whole, nothing of it is half kept.
    raw.exec("BEGIN EXCLUSIVE");
    LevelRecords impatient(file);
    // This win would beat the stored one in time, score and stars, so any part of it that slipped
    // through would show in the columns checked below.
    EXPECT_FALSE(impatient.recordWin(2, 1, {10, 9000, 3}));
    raw.exec("COMMIT");
    EXPECT_EQ(scoreColumns(2), (std::vector<std::string>{"1000", "1000", "1"}));
    EXPECT_EQ(timeColumns(2), (std::vector<std::string>{"30", "30"}));
}

TEST_F(LevelRecordsTest, AWinThatCannotBeWrittenIsKeptAndWrittenAtTheNextChance) {
    {
        // The limit applies while this object lives; the block ends it, so the write further down
        // has room again.
        harness::FileSizeLimit full(0);  // a full disk: the journal cannot take a byte
        ASSERT_TRUE(full.applied());
        EXPECT_FALSE(records.recordWin(3, 1, {40, 800, 1}));
        // A second win on the same level is kept beside the first and does not replace it. The
        // explicit try after it fails as well and must not lose either.
        EXPECT_FALSE(records.recordWin(3, 1, {25, 1200, 2}));
        EXPECT_FALSE(records.savePendingWins());
    }
    EXPECT_TRUE(records.hasPendingWin(3, 1));
    EXPECT_FALSE(records.hasPendingWin(2, 1));
    // Nothing has reached the table yet, so the pending wins have to be asked for the highest
    // level separately.
    EXPECT_EQ(records.highestPendingWin(1), 3);
    EXPECT_EQ(timeColumns(3), (std::vector<std::string>{"0", "0"}));

    // The next win writes the kept ones first, in the order they were won, then itself.
    EXPECT_TRUE(records.recordWin(4, 1, {50, 600, 1}));
    EXPECT_FALSE(records.hasPendingWin());
    // The latest time proves the order. With 40 written first and 25 second it is 25; the other
    // way round it would be 40, with the same best.
    EXPECT_EQ(timeColumns(3), (std::vector<std::string>{"25", "25"}));
    EXPECT_EQ(scoreColumns(3), (std::vector<std::string>{"1200", "1200", "2"}));
    EXPECT_EQ(records.highestWonLevel(1), 4);
}

// Rows another tool, a hand edit or a damaged file may hold: what they give is bounded to
// what the game can mean.
struct HostileRowCase {
    const char* name;
    const char* sql;
    // Expected from reads in game mode 1; stars3, time3 and best3 are those of level 3.
    int highestWon, stars3, time3, best3;
    long long total;
};

void PrintTo(const HostileRowCase& c, std::ostream* os) { *os << c.name; }

// Values are bounded row by row before they are added up: a score of 9000000000000000000 counts as
// 2147483647. Rows for level 999 or -3 give neither a won level nor any score. In the last case
// all twenty rows hold the largest score, yet fifteen count towards the total.
const HostileRowCase kHostileRowCases[] = {
    {"levelBeyondTheGame", "UPDATE levelInformation1 SET levelNo = 999, levelTime = 5 WHERE levelNo = 20", 0, 0, 0, 0, 0},
    {"levelBelowOne", "UPDATE levelInformation1 SET levelNo = -3, levelTime = 5, levelBestScore = 70 WHERE levelNo = 19",
     0, 0, 0, 0, 0},
    {"tooManyStars", "UPDATE levelInformation1 SET totalStar = 99 WHERE levelNo = 3", 0, 3, 0, 0, 0},
    {"negativeStars", "UPDATE levelInformation1 SET totalStar = -4 WHERE levelNo = 3", 0, 0, 0, 0, 0},
    {"hugeTimeAndScore",
     "UPDATE levelInformation1 SET levelTime = 9000000000000, levelBestScore = 9000000000000000000 WHERE levelNo = 3",
     3, 0, 2147483647, 2147483647, 2147483647},
    {"negativeScore", "UPDATE levelInformation1 SET levelBestScore = -500, levelTime = -1 WHERE levelNo = 3", 0, 0, 0,
     0, 0},
    // Text and blobs sort above every number in SQLite: they are no time and no score.
    {"textTimeAndScore", "UPDATE levelInformation1 SET levelTime = 'soon', levelBestScore = 'lots' WHERE levelNo = 3",
     0, 0, 0, 0, 0},
    {"blobTime", "UPDATE levelInformation1 SET levelTime = X'01FF' WHERE levelNo = 3", 0, 0, 0, 0, 0},
    {"everyLevelAtTheLargestScore", "UPDATE levelInformation1 SET levelBestScore = 9223372036854775807", 0, 0, 0,
     2147483647, 15LL * 2147483647},
};

class HostileRows : public LevelRecordsTest, public testing::WithParamInterface<HostileRowCase> {};

TEST_P(HostileRows, AreBoundedBeforeUse) {
    const HostileRowCase& c = GetParam();
    // The row is changed after records was opened and seeded, so nothing done at opening can have
    // mended it; the bounds must come from the reads themselves.
    raw.exec(c.sql);
    EXPECT_EQ(records.highestWonLevel(1), c.highestWon);
    EXPECT_EQ(records.starsOfLevel(3), c.stars3);
    EXPECT_EQ(records.timeOfLevel(3, 1), c.time3);
    EXPECT_EQ(records.bestScore(3, 1), c.best3);
    EXPECT_EQ(records.totalScore(), c.total);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRows, testing::ValuesIn(kHostileRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry in the place of the file or its journal that SQLite cannot use is moved aside,
// and the records start afresh beside it.
class OddRecordsEntry : public testing::TestWithParam<const char*> {};

TEST_P(OddRecordsEntry, IsMovedAsideAndTheRecordsAreKept) {
    ScratchDir scratch;
    // A directory takes the place of the database or of "data.db-journal", the name SQLite gives
    // its rollback journal. In the second case the database itself could open, but a write that
    // needs the journal could not go through.
    fs::create_directory(scratch / GetParam());
    std::ofstream(scratch / GetParam() / "notes.txt") << "mine";
    {
        LevelRecords records(scratch / "data.db");
        ASSERT_TRUE(records.isOpen());
        ASSERT_TRUE(records.createAndSeed());
        ASSERT_TRUE(records.recordWin(4, 1, {20, 700, 2}));
    }
    // A new object reads the win back from the file, so the records did not just live in the first
    // object's memory.
    EXPECT_EQ(LevelRecords(scratch / "data.db").highestWonLevel(1), 4);
    EXPECT_EQ(scratch.readText(std::string(GetParam()) + ".damaged/notes.txt"), "mine");
}

INSTANTIATE_TEST_SUITE_P(Entries, OddRecordsEntry, testing::Values("data.db", "data.db-journal"),
                         [](const auto& info) { return std::string(info.param) == "data.db" ? "file" : "journal"; });

// A file that is no database is moved aside as the other saves are, and the records start
// afresh.
TEST(LevelRecordsFile, AFileThatIsNoDatabaseIsMovedAsideAndAFreshOneStarts) {
    ScratchDir scratch;
    // These bytes lack the SQLite header. sqlite3_open does not read the file yet, so a successful
    // open proves nothing; the fault shows when the content is first needed.
    const std::string text(4096, 'x');
    scratch.writeText("data.db", text);
    testing::internal::CaptureStderr();
    {
        LevelRecords records(scratch / "data.db");
        ASSERT_TRUE(records.recordWin(2, 1, {20, 700, 2}));
    }
    // Moving the file aside and starting afresh succeeds, so it is not told as a failed save.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scratch.readText("data.db.damaged"), text);
    LevelRecords again(scratch / "data.db");
    EXPECT_EQ(again.highestWonLevel(1), 2);
    EXPECT_TRUE(again.isSeeded());
}

TEST(LevelRecordsFile, AWinWithoutTheTableCreatesAndSeedsIt) {
    ScratchDir scratch;
    {
        LevelRecords records(scratch / "data.db");
        // No createAndSeed comes first: recordWin has to make the table, seed it and store the
        // win. Rows for the other levels must be there too, or isSeeded below would be false.
        ASSERT_TRUE(records.recordWin(5, 1, {20, 700, 2}));
    }
    LevelRecords records(scratch / "data.db");
    EXPECT_TRUE(records.isSeeded());
    EXPECT_EQ(records.highestWonLevel(1), 5);
    EXPECT_EQ(records.bestScore(5, 1), 700);
}

TEST(LevelRecordsFile, AFailureIsToldOncePerRunHoweverManyConnections) {
    ScratchDir scratch;
    // The link names a file in a folder that does not exist, so opening through it can neither
    // find nor create the database.
    fs::create_symlink("/nonexistent/records.db", scratch / "data.db");
    const auto ledger = std::make_shared<game::SaveLedger>();
    testing::internal::CaptureStderr();
    for (int connection = 0; connection < 3; ++connection) {
        // Each round builds a new object, so what remembers that the failure was told has to be
        // the ledger they share.
        LevelRecords records(scratch / "data.db", ledger);
        EXPECT_FALSE(records.recordWin(1, 1, {20, 700, 2}));
        // The place is still unusable, so another try to open it fails as well and must not tell
        // the failure again.
        EXPECT_FALSE(records.reopenIfClosed());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string told = "cannot save the level records in " + (scratch / "data.db").string();
    ASSERT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told once: " << err;
}

TEST(LevelRecordsFile, ASymlinkIsFollowedToTheFileItNames) {
    ScratchDir scratch;
    fs::create_directory(scratch / "documents");
    fs::create_directory(scratch / "elsewhere");
    // The target is relative to the link's own folder, documents, and does not exist yet. The
    // database must be created there, through the link.
    fs::create_symlink("../elsewhere/records.db", scratch / "documents/data.db");
    {
        LevelRecords records(scratch / "documents/data.db");
        ASSERT_TRUE(records.createAndSeed());
        ASSERT_TRUE(records.recordWin(2, 1, {20, 700, 2}));
    }
    EXPECT_TRUE(fs::is_symlink(scratch / "documents/data.db"));
    // Read at the target directly, not through the link, to show where the data really lies. The
    // temporary connection lasts until the end of this statement, and the rows are returned as
    // copies.
    EXPECT_EQ(RawDatabase(scratch / "elsewhere/records.db").rows("SELECT levelTime FROM levelInformation1 WHERE levelNo = 2"),
              (std::vector<std::vector<std::string>>{{"20"}}));
}

}  // namespace
