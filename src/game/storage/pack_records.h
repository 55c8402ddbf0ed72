#pragma once
// The records of level-pack levels: table packRecords of "data.db", one row a won level,
// keyed by the pack's id and the level's place in it. The table is created when missing, in
// the transaction of the first win; the game's own tables are left as they are.
#include <filesystem>
#include <map>
#include <string>

struct sqlite3;

namespace game {

struct PackLevelRecord {
    int bestScore = 0;
    int stars = 0;  // the most won, 0 to 3
    int wins = 0;
};

class PackRecords {
public:
    // Opens the database file when there is one to open; a file that cannot be opened gives
    // records that read as none and writes that do nothing.
    explicit PackRecords(const std::filesystem::path& databaseFile);
    ~PackRecords();
    PackRecords(const PackRecords&) = delete;
    PackRecords& operator=(const PackRecords&) = delete;

    // Every won level of the pack, by place.
    std::map<int, PackLevelRecord> levelsOf(const std::string& packId);
    // One win: keeps the better score and stars, counts the win. One transaction that
    // creates the table when missing. False when it could not be written.
    bool recordWin(const std::string& packId, int place, int score, int stars);

private:
    sqlite3* db_ = nullptr;
    bool ensureTable();
};

}  // namespace game
