/*
 * Stores endless and daily runs in one SQLite table, told apart by the kind column, and reads back
 * the best of each. Writes go through inTransaction, which creates the table if needed, runs its
 * statements and commits them together or rolls back. Reads go through listRows or ids, which give
 * nothing while the table is missing. The connection opens at first use and stays open until
 * destruction, shared by all calls. Trimming belongs to the same transaction as the insert, so no
 * reader sees the surplus row.
 */
#include "game/storage/high_scores.h"

#include <sqlite3.h>

#include <utility>

#include "engine/base/diagnostics.h"

namespace game {
namespace {

// How long SQLite keeps retrying when another connection holds a lock before the statement fails
// as busy.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS endlessScores (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, metres INTEGER NOT NULL, "
    "pieces INTEGER NOT NULL, seconds INTEGER NOT NULL, date TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO endlessScores (kind, metres, pieces, seconds, date) VALUES (?1, ?2, ?3, ?4, ?5)";
// Past the ten best, the endless rows go; the newest of equal ones goes first.
constexpr const char* kTrimEndless =
    "DELETE FROM endlessScores WHERE kind = 'endless' AND id NOT IN (SELECT id FROM endlessScores WHERE kind = "
    "'endless' ORDER BY metres DESC, seconds ASC, id ASC LIMIT ?1)";
// A day keeps its best run only (the first of equal ones).
constexpr const char* kTrimDay =
    "DELETE FROM endlessScores WHERE kind = 'daily' AND date = ?1 AND id NOT IN (SELECT id FROM endlessScores "
    "WHERE kind = 'daily' AND date = ?1 ORDER BY metres DESC, seconds ASC, id ASC LIMIT 1)";
constexpr const char* kEndlessBest =
    "SELECT metres, pieces, seconds, date FROM endlessScores WHERE kind = 'endless' "
    "ORDER BY metres DESC, seconds ASC, id ASC LIMIT ?1";
// Sorting the date as text puts the latest day first because it is written year, month, day. One
// row a day relies on kTrimDay having run.
constexpr const char* kDailyBest =
    "SELECT metres, pieces, seconds, date FROM endlessScores WHERE kind = 'daily' ORDER BY date DESC LIMIT ?1";
constexpr const char* kDayBest =
    "SELECT metres, pieces, seconds, date FROM endlessScores WHERE kind = 'daily' AND date = ?1 "
    "ORDER BY metres DESC LIMIT 1";
// Has the filter and order of kEndlessBest, with the id settling ties, so the nth id belongs to
// the nth score as long as nothing is written between the two reads.
constexpr const char* kEndlessBestIds =
    "SELECT id FROM endlessScores WHERE kind = 'endless' ORDER BY metres DESC, seconds ASC, id ASC LIMIT ?1";
constexpr const char* kDailyBestIds = "SELECT id FROM endlessScores WHERE kind = 'daily' ORDER BY date DESC LIMIT ?1";
constexpr const char* kAllRows = "SELECT metres, pieces, seconds, date, kind FROM endlessScores ORDER BY id";
constexpr const char* kTableExists = "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'endlessScores'";

int numberOf(sqlite3_stmt* stmt, int column) {
    // Text or blobs in a number column count as nothing.
    return sqlite3_column_type(stmt, column) == SQLITE_INTEGER ? static_cast<int>(sqlite3_column_int64(stmt, column))
                                                               : 0;
}

}  // namespace

// A prepared statement whose values are bound as text; SQLite's column affinity stores the
// numbers as numbers.
class HighScores::Statement {
public:
    // A failed prepare or bind leaves stmt_ null, and step then answers SQLITE_ERROR, so callers
    // check only the result of step.
    Statement(sqlite3* db, const char* sql, const std::vector<std::string>& values) {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            finalize();
            return;
        }
        int index = 1;
        // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, so the
        // statement does not depend on `values` staying alive.
        for (const std::string& value : values) {
            if (sqlite3_bind_text(stmt_, index++, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK) {
                finalize();
                return;
            }
        }
    }
    ~Statement() { finalize(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* stmt_ = nullptr;
};

// Without a ledger from the caller the object makes its own, so ledger_ is never null.
HighScores::HighScores(const std::filesystem::path& databaseFile, std::shared_ptr<SaveLedger> ledger)
    : file_(databaseFile), ledger_(ledger ? std::move(ledger) : std::make_shared<SaveLedger>()) {}

// Statements live only inside the methods that use them, so none is left open to make the close
// fail. Closing a null handle does nothing.
HighScores::~HighScores() { sqlite3_close(db_); }

bool HighScores::openIfClosed() {
    if (db_) return true;
    // SQLite can hand back a handle even when opening fails. It holds the error message, so it is
    // read first and closed after; resetting db_ to null lets the next call try again.
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        reportUnsaved(db_ ? sqlite3_errmsg(db_) : "it cannot be opened");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

bool HighScores::inTransaction(const std::vector<std::pair<const char*, std::vector<std::string>>>& statements) {
    if (!openIfClosed()) return false;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the statements. Each temporary Statement is finalized at the end of its
    // line, before the next one runs.
    bool ok = Statement(db_, "BEGIN IMMEDIATE", {}).step() == SQLITE_DONE;
    if (ok) ok = Statement(db_, kCreateTable, {}).step() == SQLITE_DONE;
    for (const auto& [sql, values] : statements) {
        if (!ok) break;
        ok = Statement(db_, sql, values).step() == SQLITE_DONE;
    }
    if (ok && Statement(db_, "COMMIT", {}).step() == SQLITE_DONE) return true;
    // The message is read before the ROLLBACK, which would overwrite it. When BEGIN itself failed
    // there is nothing to roll back, and the result of that step is ignored.
    reportUnsaved(sqlite3_errmsg(db_));
    Statement(db_, "ROLLBACK", {}).step();
    return false;
}

namespace {

// The order must match ?1 to ?5 of kInsert.
std::vector<std::string> rowValues(const char* kind, const HighScore& score) {
    return {kind, std::to_string(score.metres), std::to_string(score.pieces), std::to_string(score.seconds),
            score.date};
}

}  // namespace

bool HighScores::recordEndless(const HighScore& score) {
    // The new row is inserted first and then competes in the trim. With ten rows kept and the
    // lowest at 120 metres, a run of 90 becomes the eleventh and is deleted again, yet the
    // transaction succeeds.
    if (!inTransaction({{kInsert, rowValues("endless", score)}, {kTrimEndless, {std::to_string(kKeptEndlessScores)}}}))
        return false;
    // Deleting rows does not alter SQLite's last insert id, so this is the new row's id even if
    // the trim removed it.
    lastRecordedId_ = sqlite3_last_insert_rowid(db_);
    for (const HighScore& kept : endlessBest()) {
        if (kept == score) return true;
    }
    return false;
}

// True means that the transaction was committed; the row itself may already have lost to a better
// run of the same date.
bool HighScores::recordDaily(const HighScore& score) {
    if (!inTransaction({{kInsert, rowValues("daily", score)}, {kTrimDay, {score.date}}})) return false;
    lastRecordedId_ = sqlite3_last_insert_rowid(db_);
    return true;
}

namespace {

std::string textOf(sqlite3_stmt* stmt, int column) {
    // The pointer is valid only until the statement moves on, so the text is copied into a string.
    // A NULL column gives an empty one.
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::vector<HighScore> HighScores::list(const char* sql, const std::vector<std::string>& values) {
    std::vector<HighScore> scores;
    for (const HighScoreRow& row : listRows(sql, values)) scores.push_back(row.score);
    return scores;
}

std::vector<HighScoreRow> HighScores::listRows(const char* sql, const std::vector<std::string>& values) {
    std::vector<HighScoreRow> rows;
    if (!openIfClosed()) return rows;
    // Reading does not create the table; that is left to inTransaction. The check's statement ends
    // with this `if`, before the real query starts.
    if (Statement exists(db_, kTableExists, {}); exists.step() != SQLITE_ROW) return rows;
    Statement statement(db_, sql, values);
    while (statement.step() == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        // The kind is a fifth column only where the query asks for it.
        const std::string kind = sqlite3_column_count(row) > 4 ? textOf(row, 4) : "";
        rows.push_back({kind, {numberOf(row, 0), numberOf(row, 1), numberOf(row, 2), textOf(row, 3)}});
    }
    return rows;
}

std::vector<long long> HighScores::ids(const char* sql, const std::vector<std::string>& values) {
    std::vector<long long> found;
    if (!openIfClosed()) return found;
    if (Statement exists(db_, kTableExists, {}); exists.step() != SQLITE_ROW) return found;
    Statement statement(db_, sql, values);
    while (statement.step() == SQLITE_ROW) found.push_back(sqlite3_column_int64(statement.get(), 0));
    return found;
}

std::vector<long long> HighScores::endlessBestIds() { return ids(kEndlessBestIds, {std::to_string(kKeptEndlessScores)}); }

std::vector<long long> HighScores::dailyBestIds() { return ids(kDailyBestIds, {std::to_string(kShownDailyScores)}); }

std::vector<HighScoreRow> HighScores::rows() { return listRows(kAllRows, {}); }

// inTransaction creates the table before the DELETE runs, so this also works on a new file. Ids
// are not carried over: rows that had ids 4 and 7 come back as 1 and 2, in the given order. An
// empty list leaves an empty table.
bool HighScores::replaceRows(const std::vector<HighScoreRow>& rows) {
    std::vector<std::pair<const char*, std::vector<std::string>>> statements = {{"DELETE FROM endlessScores", {}}};
    for (const HighScoreRow& row : rows) statements.push_back({kInsert, rowValues(row.kind.c_str(), row.score)});
    return inTransaction(statements);
}

std::vector<HighScore> HighScores::endlessBest() { return list(kEndlessBest, {std::to_string(kKeptEndlessScores)}); }

std::vector<HighScore> HighScores::dailyBest() { return list(kDailyBest, {std::to_string(kShownDailyScores)}); }

int HighScores::bestEndlessMetres() {
    // The full list's query with a limit of 1, so this is the metres of the first entry of
    // endlessBest.
    const std::vector<HighScore> best = list(kEndlessBest, {"1"});
    return best.empty() ? 0 : best.front().metres;
}

int HighScores::bestDailyMetres(const std::string& date) {
    const std::vector<HighScore> best = list(kDayBest, {date});
    return best.empty() ? 0 : best.front().metres;
}

void HighScores::reportUnsaved(const std::string& reason) {
    // The suffix gives this table its own entry in the ledger, apart from any made under the bare
    // path of the same database file.
    if (!ledger_->firstFailureOf(file_.string() + "#endlessScores")) return;
    engine::Diagnostic() << "cannot save the high scores in " << file_.string() << " (" << reason
                         << "); the game goes on without them";
}

}  // namespace game
