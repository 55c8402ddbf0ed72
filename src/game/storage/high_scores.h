#pragma once
// The endless run's high scores: table endlessScores of "data.db", beside the level records
// and apart from them. It keeps the ten best endless heights and, for each day of the daily
// challenge, that day's best. Every save is one transaction that creates the table when it
// is missing; every statement binds its values. A file that cannot be opened or written
// gives empty lists and saves nothing, and says so once through the run's ledger.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/storage/save_ledger.h"

struct sqlite3;

namespace game {

inline constexpr int kKeptEndlessScores = 10;
inline constexpr int kShownDailyScores = 10;

struct HighScore {
    int metres = 0;
    int pieces = 0;
    int seconds = 0;
    std::string date;  // UTC, "2026-12-25"
    bool operator==(const HighScore&) const = default;
};

// A row as a recording's copy of the saves holds it: its kind ("endless" or "daily").
struct HighScoreRow {
    std::string kind;
    HighScore score;
    bool operator==(const HighScoreRow&) const = default;
};

class HighScores {
public:
    HighScores(const std::filesystem::path& databaseFile, std::shared_ptr<SaveLedger> ledger = {});
    ~HighScores();
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    // An endless run: kept when it is among the ten best (higher first, then the quicker).
    // True when it was saved and is among them.
    bool recordEndless(const HighScore& score);
    // A daily run: kept as its day's best when no run of that day stood higher.
    bool recordDaily(const HighScore& score);

    std::vector<HighScore> endlessBest();            // best first, at most ten
    std::vector<HighScore> dailyBest();              // one a day, the latest day first
    // The row ids of the same lists, in the same order: what a high score's run is kept by.
    std::vector<long long> endlessBestIds();
    std::vector<long long> dailyBestIds();
    // The id of the row the last record saved (whether it stayed or not); 0 before one.
    long long lastRecordedId() const { return lastRecordedId_; }
    int bestEndlessMetres();                         // 0 when none
    int bestDailyMetres(const std::string& date);    // 0 when none that day

    // Every row by id (none without the table), and the table made exactly `rows` in one
    // transaction: a recording's copy of the high scores.
    std::vector<HighScoreRow> rows();
    bool replaceRows(const std::vector<HighScoreRow>& rows);

private:
    class Statement;
    bool openIfClosed();
    bool inTransaction(const std::vector<std::pair<const char*, std::vector<std::string>>>& statements);
    std::vector<HighScore> list(const char* sql, const std::vector<std::string>& values);
    std::vector<HighScoreRow> listRows(const char* sql, const std::vector<std::string>& values);
    std::vector<long long> ids(const char* sql, const std::vector<std::string>& values);
    void reportUnsaved(const std::string& reason);

    sqlite3* db_ = nullptr;
    long long lastRecordedId_ = 0;
    std::filesystem::path file_;
    std::shared_ptr<SaveLedger> ledger_;
};

}  // namespace game
