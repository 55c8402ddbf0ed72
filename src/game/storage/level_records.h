#pragma once
// The level records: "data.db" in the documents directory, table levelInformation1.
// Every statement is prepared with bound values; a failing statement changes nothing.
#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/storage/save_ledger.h"

struct sqlite3;

namespace game {

inline constexpr int kSeededLevelRows = 20;

// One row of the table, column by column: id, levelNo, gameMode, totalRetry, levelScore,
// levelBestScore, levelTime, levelBestTime, lockedLevels, totalStar; nothing for NULL.
using LevelRecordRow = std::array<std::optional<long long>, 10>;

// What one win stores: the time it took, its score and its stars (0 to 3).
struct WinRecord {
    int secondsTaken = 0;
    int score = 0;
    int stars = 0;
};

class LevelRecords {
public:
    // Opens (creating when missing) the database file; an entry in its place or its
    // journal's that is no regular file is moved aside first, and so is a file that is no
    // database (as "data.db.damaged"), a fresh one starting in its place. A file that cannot
    // be opened gives a connection whose every read returns its default and whose writes do
    // nothing. `ledger`: the run's, through which a failure is told once per run; without
    // one, once per connection.
    explicit LevelRecords(const std::filesystem::path& databaseFile, std::shared_ptr<SaveLedger> ledger = {});
    ~LevelRecords();
    LevelRecords(const LevelRecords&) = delete;
    LevelRecords& operator=(const LevelRecords&) = delete;

    bool isOpen() const;
    // Tries again to open a file that could not be opened; true when the connection is open.
    bool reopenIfClosed();

    // Creates the table when missing and gives every level number 1 to 20 its row when it
    // has none (on a fresh table: the twenty rows in order). One transaction, so a crash
    // never leaves a half-seeded table. False when the database could not be written.
    bool createAndSeed();
    // True when the table exists and holds a row for every level number 1 to 20.
    bool isSeeded();

    int starsOfLevel(int levelNo);                  // totalStar, any game mode; 0 when no row
    int timeOfLevel(int levelNo, int gameMode);     // levelTime; 0 when no row
    // levelTime takes the seconds; levelBestTime keeps the lowest time of any win (0: none).
    void recordWinTime(int levelNo, int gameMode, int secondsTaken);
    int bestScore(int levelNo, int gameMode);       // levelBestScore; 0 when no row
    // levelScore takes the score; levelBestScore and totalStar only ever grow.
    void recordScoreAndStars(int levelNo, int gameMode, int score, int stars);
    // A win whole: the time, score and stars as the two calls above store them, in one
    // transaction that creates and seeds the table when it is missing. A win that cannot be
    // written is kept (false; the row as it was) and written first by the next chance:
    // the next win or savePendingWins().
    bool recordWin(int levelNo, int gameMode, const WinRecord& win);
    // Writes the wins kept from failed saves, in the order they were won, in one
    // transaction; true when none is left.
    bool savePendingWins();
    // Whether any win, or one of (levelNo, gameMode), is kept unsaved; the highest level such a win is
    // of (0 when none).
    bool hasPendingWin() const { return !pendingWins_.empty(); }
    bool hasPendingWin(int levelNo, int gameMode) const;
    int highestPendingWin(int gameMode) const;
    long long totalScore();                         // sum of levelBestScore over levels 1 to 15
    // The highest level number with a number above 0 as its levelTime (0 when none).
    int highestWonLevel(int gameMode);

    // Every row by id (none when the table is missing): a recording's copy of the records.
    std::vector<LevelRecordRow> rows();
    // Creates the table when missing and makes its rows exactly `rows`, in one transaction.
    bool replaceRows(const std::vector<LevelRecordRow>& rows);

private:
    class Statement;
    struct PendingWin {
        int levelNo;
        int gameMode;
        WinRecord win;
    };
    void open();
    // Within a transaction: the table, seeded, when it is missing.
    bool createAndSeedTable();
    bool tableExists();
    bool writeWin(const PendingWin& pending);
    // The row of (levelNo, gameMode) is made when a win finds it missing, so the win is kept.
    void ensureRow(int levelNo, int gameMode);
    std::optional<long long> queryNumber(const char* sql, std::initializer_list<long long> values);
    bool execute(const char* sql, std::initializer_list<long long> values);

    // A save that fails is told on stderr once per run (see the constructor).
    void reportUnsaved(const std::string& reason);
    void reportUnsaved();  // with SQLite's own reason

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::shared_ptr<SaveLedger> ledger_;
    std::vector<PendingWin> pendingWins_;
};

}  // namespace game
