#include "game/storage/level_records.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/base/diagnostics.h"
#include "game/storage/game_data.h"
#include "game/storage/progress_record.h"

namespace game {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS levelInformation1 ("
    "id INTEGER PRIMARY KEY, levelNo INTEGER, gameMode INTEGER, totalRetry INTEGER, "
    "levelScore INTEGER, levelBestScore INTEGER, levelTime INTEGER, levelBestTime INTEGER, "
    "lockedLevels INTEGER, totalStar smallint)";

constexpr const char* kInsertMissingRow =
    "INSERT INTO levelInformation1 (levelNo, gameMode, totalRetry, levelScore, levelBestScore, "
    "levelTime, levelBestTime, lockedLevels, totalStar) "
    "SELECT ?1, ?2, 0, 0, 0, 0, 0, 0, 0 "
    "WHERE NOT EXISTS (SELECT 1 FROM levelInformation1 WHERE levelNo = ?1 AND gameMode = ?2)";

constexpr const char* kCountSeededLevels =
    "SELECT COUNT(DISTINCT levelNo) FROM levelInformation1 WHERE levelNo BETWEEN 1 AND ?1";

constexpr const char* kStarsOfLevel =
    "SELECT totalStar FROM levelInformation1 WHERE levelNo = ?1 ORDER BY id LIMIT 1";

constexpr const char* kTimeOfLevel =
    "SELECT levelTime FROM levelInformation1 WHERE levelNo = ?1 AND gameMode = ?2 ORDER BY id LIMIT 1";

constexpr const char* kBestScore =
    "SELECT levelBestScore FROM levelInformation1 WHERE levelNo = ?1 AND gameMode = ?2 ORDER BY id LIMIT 1";

// The best time is the lowest time of any win; 0 (or nothing) means no win yet.
constexpr const char* kRecordWinTime =
    "UPDATE levelInformation1 SET levelTime = ?3, "
    "levelBestTime = CASE WHEN ?3 > 0 AND (COALESCE(levelBestTime, 0) <= 0 OR ?3 < levelBestTime) "
    "THEN ?3 ELSE levelBestTime END "
    "WHERE levelNo = ?1 AND gameMode = ?2";

// Every right-hand side sees the values from before the update. The best score is the
// highest of the stored best, the stored latest score and the new score, so it never drops.
constexpr const char* kRecordScoreAndStars =
    "UPDATE levelInformation1 SET levelScore = ?3, "
    "levelBestScore = MAX(COALESCE(levelBestScore, 0), COALESCE(levelScore, 0), ?3), "
    "totalStar = CASE WHEN COALESCE(totalStar, 0) < ?4 THEN ?4 ELSE totalStar END "
    "WHERE levelNo = ?1 AND gameMode = ?2";

// Only the levels the game has count, each best at least 0 and at most the largest int, so
// a damaged or hostile row can neither overflow the sum nor take it below 0.
// Text or a blob, which sorts above every number, counts as no score.
constexpr const char* kTotalScore =
    "SELECT COALESCE(SUM(MIN(MAX(CASE WHEN typeof(levelBestScore) IN ('integer', 'real') THEN levelBestScore "
    "ELSE 0 END, 0), 2147483647)), 0) FROM levelInformation1 WHERE levelNo BETWEEN 1 AND ?1";

// A row for a level the game does not have (999, -3) is no win of any level.
// Text or a blob sorts above every number in SQLite, so only a number counts as a time.
constexpr const char* kHighestWonLevel =
    "SELECT COALESCE(MAX(levelNo), 0) FROM levelInformation1 "
    "WHERE gameMode = ?1 AND typeof(levelTime) IN ('integer', 'real') AND levelTime > 0 "
    "AND levelNo BETWEEN 1 AND ?2";

constexpr const char* kTableExists =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'levelInformation1'";

// Reads the schema, which a file that is no database (or a broken one) fails at once.
constexpr const char* kReadSchema = "SELECT COUNT(*) FROM sqlite_master";

constexpr const char* kAllRows =
    "SELECT id, levelNo, gameMode, totalRetry, levelScore, levelBestScore, levelTime, levelBestTime, "
    "lockedLevels, totalStar FROM levelInformation1 ORDER BY id";

constexpr const char* kInsertRow =
    "INSERT INTO levelInformation1 (id, levelNo, gameMode, totalRetry, levelScore, levelBestScore, levelTime, "
    "levelBestTime, lockedLevels, totalStar) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSyncTheJournalsRemoval = "PRAGMA synchronous = EXTRA";
constexpr int kMaxStars = 3;

// A stored number as the game can mean it: from `lowest` to the largest int.
int bounded(long long stored, long long lowest = 0, long long highest = std::numeric_limits<int>::max()) {
    return static_cast<int>(std::clamp(stored, lowest, highest));
}

// Moves aside an entry that SQLite could not use as its file or journal (a directory, a
// FIFO): the records then start afresh beside it instead of failing every save.
bool setAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += kDamagedSuffix;
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    return !ec;
}

void setAsideOddEntry(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);  // through a symlink, as SQLite opens it
    if (ec || status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular) {
        return;
    }
    setAside(path);
}

std::filesystem::path journalOf(const std::filesystem::path& databaseFile) {
    std::filesystem::path journal = databaseFile;
    journal += "-journal";
    return journal;
}

bool isPresent(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Only a file read and found no database is damaged: one that cannot be read is left alone.
bool holdsNoDatabase(sqlite3* db) {
    const int result = sqlite3_exec(db, kReadSchema, nullptr, nullptr, nullptr) & 0xff;
    return result == SQLITE_NOTADB || result == SQLITE_CORRUPT;
}

}  // namespace

// One prepared statement with its values bound by position (?1, ?2, ...).
class LevelRecords::Statement {
public:
    Statement(sqlite3* db, const char* sql, std::initializer_list<long long> values) {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            return;
        }
        int index = 1;
        for (long long value : values) {
            if (sqlite3_bind_int64(stmt_, index++, value) != SQLITE_OK) {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return;
            }
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // The first column of the current row; nothing when it is NULL.
    std::optional<long long> firstColumn() const {
        if (sqlite3_column_type(stmt_, 0) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_int64(stmt_, 0);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

LevelRecords::LevelRecords(const std::filesystem::path& databaseFile, std::shared_ptr<SaveLedger> ledger)
    : file_(databaseFile), ledger_(ledger ? std::move(ledger) : std::make_shared<SaveLedger>()) {
    setAsideOddEntry(databaseFile);
    setAsideOddEntry(journalOf(databaseFile));
    open();
}

void LevelRecords::open() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    for (bool fresh = false;; fresh = true) {
        if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            reportUnsaved(db_ ? sqlite3_errmsg(db_) : "it cannot be opened");
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The journal's removal ends a transaction; synced with its directory before the
        // commit returns, no power loss can bring the journal back and roll a win back
        // under the progress written after it.
        sqlite3_exec(db_, kSyncTheJournalsRemoval, nullptr, nullptr, nullptr);
        if (fresh || !holdsNoDatabase(db_)) return;
        // No database: kept aside with its journal, and the records start afresh.
        sqlite3_close(db_);
        db_ = nullptr;
        const std::filesystem::path journal = journalOf(file_);
        if (!setAside(file_) || (isPresent(journal) && !setAside(journal))) {
            reportUnsaved("it is no database and cannot be moved aside");
            return;
        }
    }
}

LevelRecords::~LevelRecords() { sqlite3_close(db_); }

bool LevelRecords::isOpen() const { return db_ != nullptr; }

bool LevelRecords::reopenIfClosed() {
    if (!db_) open();
    return db_ != nullptr;
}

bool LevelRecords::execute(const char* sql, std::initializer_list<long long> values) {
    Statement statement(db_, sql, values);
    return statement.step() == SQLITE_DONE;
}

std::optional<long long> LevelRecords::queryNumber(const char* sql, std::initializer_list<long long> values) {
    Statement statement(db_, sql, values);
    if (statement.step() != SQLITE_ROW) return std::nullopt;
    return statement.firstColumn();
}

bool LevelRecords::createAndSeedTable() {
    bool ok = execute(kCreateTable, {});
    for (int levelNo = 1; ok && levelNo <= kSeededLevelRows; ++levelNo) ok = execute(kInsertMissingRow, {levelNo, 1});
    return ok;
}

bool LevelRecords::tableExists() { return queryNumber(kTableExists, {}).value_or(0) > 0; }

bool LevelRecords::createAndSeed() {
    reopenIfClosed();
    if (execute("BEGIN IMMEDIATE", {}) && createAndSeedTable() && execute("COMMIT", {})) return true;
    reportUnsaved();
    execute("ROLLBACK", {});
    return false;
}

bool LevelRecords::isSeeded() {
    return queryNumber(kCountSeededLevels, {kSeededLevelRows}).value_or(0) == kSeededLevelRows;
}

int LevelRecords::starsOfLevel(int levelNo) {
    return bounded(queryNumber(kStarsOfLevel, {levelNo}).value_or(0), 0, kMaxStars);
}

int LevelRecords::timeOfLevel(int levelNo, int gameMode) {
    return bounded(queryNumber(kTimeOfLevel, {levelNo, gameMode}).value_or(0));
}

void LevelRecords::ensureRow(int levelNo, int gameMode) {
    // Only where the table already exists: a missing table is the seeding's business.
    execute(kInsertMissingRow, {levelNo, gameMode});
}

void LevelRecords::recordWinTime(int levelNo, int gameMode, int secondsTaken) {
    ensureRow(levelNo, gameMode);
    execute(kRecordWinTime, {levelNo, gameMode, secondsTaken});
}

int LevelRecords::bestScore(int levelNo, int gameMode) {
    return bounded(queryNumber(kBestScore, {levelNo, gameMode}).value_or(0));
}

void LevelRecords::recordScoreAndStars(int levelNo, int gameMode, int score, int stars) {
    ensureRow(levelNo, gameMode);
    execute(kRecordScoreAndStars, {levelNo, gameMode, score, stars});
}

bool LevelRecords::recordWin(int levelNo, int gameMode, const WinRecord& win) {
    pendingWins_.push_back({levelNo, gameMode, win});
    return savePendingWins();
}

bool LevelRecords::writeWin(const PendingWin& pending) {
    const int seconds = std::max(pending.win.secondsTaken, 0);
    const int score = std::max(pending.win.score, 0);
    const int stars = std::clamp(pending.win.stars, 0, kMaxStars);
    return execute(kInsertMissingRow, {pending.levelNo, pending.gameMode}) &&
           execute(kRecordWinTime, {pending.levelNo, pending.gameMode, seconds}) &&
           execute(kRecordScoreAndStars, {pending.levelNo, pending.gameMode, score, stars});
}

bool LevelRecords::savePendingWins() {
    if (pendingWins_.empty()) return true;
    reopenIfClosed();
    // One transaction: a crash anywhere in it leaves the rows as they were or every win.
    bool ok = execute("BEGIN IMMEDIATE", {});
    ok = ok && (tableExists() || createAndSeedTable());
    for (const PendingWin& pending : pendingWins_) ok = ok && writeWin(pending);
    if (ok && execute("COMMIT", {})) {
        pendingWins_.clear();
        return true;
    }
    reportUnsaved();
    execute("ROLLBACK", {});
    return false;
}

bool LevelRecords::hasPendingWin(int levelNo, int gameMode) const {
    return std::any_of(pendingWins_.begin(), pendingWins_.end(), [&](const PendingWin& pending) {
        return pending.levelNo == levelNo && pending.gameMode == gameMode;
    });
}

int LevelRecords::highestPendingWin(int gameMode) const {
    int highest = 0;
    for (const PendingWin& pending : pendingWins_) {
        if (pending.gameMode == gameMode && pending.levelNo <= kHighestLevel) highest = std::max(highest, pending.levelNo);
    }
    return highest;
}

long long LevelRecords::totalScore() { return queryNumber(kTotalScore, {kHighestLevel}).value_or(0); }

int LevelRecords::highestWonLevel(int gameMode) {
    return bounded(queryNumber(kHighestWonLevel, {gameMode, kHighestLevel}).value_or(0), 0, kHighestLevel);
}

void LevelRecords::reportUnsaved() { reportUnsaved(db_ ? sqlite3_errmsg(db_) : "it cannot be opened"); }

void LevelRecords::reportUnsaved(const std::string& reason) {
    if (!ledger_->firstFailureOf(file_.string())) return;
    engine::Diagnostic() << "cannot save the level records in " << file_.string() << " (" << reason
                         << "); the game goes on without them";
}

std::vector<LevelRecordRow> LevelRecords::rows() {
    std::vector<LevelRecordRow> rows;
    sqlite3_stmt* stmt = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, kAllRows, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        LevelRecordRow row;
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            if (sqlite3_column_type(stmt, i) != SQLITE_NULL) row[i] = sqlite3_column_int64(stmt, i);
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

bool LevelRecords::replaceRows(const std::vector<LevelRecordRow>& rows) {
    if (!execute("BEGIN IMMEDIATE", {})) return false;
    bool ok = execute(kCreateTable, {}) && execute("DELETE FROM levelInformation1", {});
    for (const LevelRecordRow& row : rows) {
        if (!ok) break;
        sqlite3_stmt* stmt = nullptr;
        ok = sqlite3_prepare_v2(db_, kInsertRow, -1, &stmt, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < static_cast<int>(row.size()); ++i) {
            ok = (row[i] ? sqlite3_bind_int64(stmt, i + 1, *row[i]) : sqlite3_bind_null(stmt, i + 1)) == SQLITE_OK;
        }
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    if (ok && execute("COMMIT", {})) return true;
    execute("ROLLBACK", {});
    return false;
}

}  // namespace game
