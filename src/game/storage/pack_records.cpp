/*
 * Keeps the wins of level packs in SQLite, one row for each pack id and place. The constructor
 * opens a connection or leaves the handle null, and reads and writes test that handle first.
 * Reading leaves a missing table missing, while a win creates it and merges its result in one
 * transaction.
 */
#include "game/storage/pack_records.h"

#include <sqlite3.h>

namespace game {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS packRecords (packId TEXT NOT NULL, place INTEGER NOT NULL, "
    "bestScore INTEGER NOT NULL DEFAULT 0, stars INTEGER NOT NULL DEFAULT 0, wins INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (packId, place))";

bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A prepared statement, finalised at the end of its scope.
class Statement {
public:
    // A failed prepare leaves the pointer null, which the bool conversion reports; finalising null
    // does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

PackRecords::PackRecords(const std::filesystem::path& databaseFile) {
    if (sqlite3_open_v2(databaseFile.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, so it is closed before
        // the handle is nulled.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
}

PackRecords::~PackRecords() { sqlite3_close(db_); }

bool PackRecords::ensureTable() { return db_ && run(db_, kCreateTable); }

std::map<int, PackLevelRecord> PackRecords::levelsOf(const std::string& packId) {
    std::map<int, PackLevelRecord> out;
    if (!db_) return out;
    Statement query(db_, "SELECT place, bestScore, stars, wins FROM packRecords WHERE packId = ?1");
    if (!query) return out;  // no table yet: nothing won
    sqlite3_bind_text(query.get(), 1, packId.c_str(), static_cast<int>(packId.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        // Column affinity lets text stay in an INTEGER column; read as a number it could turn into
        // place 0, so such a row is skipped.
        if (sqlite3_column_type(query.get(), 0) != SQLITE_INTEGER) continue;
        PackLevelRecord record;
        record.bestScore = sqlite3_column_int(query.get(), 1);
        record.stars = sqlite3_column_int(query.get(), 2);
        record.wins = sqlite3_column_int(query.get(), 3);
        out[sqlite3_column_int(query.get(), 0)] = record;
    }
    return out;
}

bool PackRecords::recordWin(const std::string& packId, int place, int score, int stars) {
    if (!db_ || !run(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = ensureTable();
    if (ok) {
        // Bare column names mean the stored row and `excluded` the new one: 500 points, 2 stars
        // and 3 wins, then a win with 400 and 3 stars, give 500, 3 and 4.
        Statement upsert(db_,
                         "INSERT INTO packRecords (packId, place, bestScore, stars, wins) VALUES (?1, ?2, ?3, ?4, 1) "
                         "ON CONFLICT (packId, place) DO UPDATE SET bestScore = max(bestScore, excluded.bestScore), "
                         "stars = max(stars, excluded.stars), wins = wins + 1");
        ok = static_cast<bool>(upsert);
        if (ok) {
            sqlite3_bind_text(upsert.get(), 1, packId.c_str(), static_cast<int>(packId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert.get(), 2, place);
            sqlite3_bind_int(upsert.get(), 3, score);
            sqlite3_bind_int(upsert.get(), 4, stars);
            ok = sqlite3_step(upsert.get()) == SQLITE_DONE;
        }
    }
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so a
    // failure after BEGIN ends in ROLLBACK.
    if (ok && run(db_, "COMMIT")) return true;
    run(db_, "ROLLBACK");
    return false;
}

}  // namespace game
