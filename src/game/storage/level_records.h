#pragma once
// The level records: "data.db" in the documents directory, table levelInformation1.
// Every statement is prepared with bound values; a failing statement changes nothing.
#include <filesystem>
#include <memory>
#include <optional>

struct sqlite3;

namespace game {

class LevelRecords {
public:
    // Opens (creating when missing) the database file; a file that cannot be opened gives
    // a connection whose every read returns its default and whose writes do nothing.
    explicit LevelRecords(const std::filesystem::path& databaseFile);
    ~LevelRecords();
    LevelRecords(const LevelRecords&) = delete;
    LevelRecords& operator=(const LevelRecords&) = delete;

    bool isOpen() const;

    // Creates the table when missing and seeds the twenty rows when it is empty.
    void createAndSeed();

    int starsOfLevel(int levelNo);                  // totalStar, any game mode; 0 when no row
    int timeOfLevel(int levelNo, int gameMode);     // levelTime; 0 when no row
    void recordWinTime(int levelNo, int gameMode, int secondsTaken);
    int bestScore(int levelNo, int gameMode);       // levelBestScore; 0 when no row
    void recordScoreAndStars(int levelNo, int gameMode, int score, int stars);
    long long totalScore();                         // sum of levelBestScore over all rows
    // The highest level number with a levelTime above 0 (0 when none).
    int highestWonLevel(int gameMode);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace game
