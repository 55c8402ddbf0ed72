#pragma once
// The saved state in one documents directory: the two game-data files and the level
// records. Plain file logic over a directory, so it runs without an engine; the `anim`
// functions of game_data.h are thin wrappers over it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/storage/game_data.h"
#include "game/storage/level_records.h"
#include "game/storage/save_ledger.h"

namespace game {

// The two settings "gameData.txt" keeps for the session.
struct SoundSettings {
    int soundMute = 0;
    int musicMute = 0;
};

class SavedState {
public:
    // `records`: the connection to "data.db" to use; without one, the file is opened when
    // first needed. `ledger`: what the run has done to its saves so far; without one, a
    // ledger of this view alone.
    explicit SavedState(std::filesystem::path documentsDir, std::shared_ptr<LevelRecords> records = {},
                        std::shared_ptr<SaveLedger> ledger = {});

    // The decoded value of the file, or nothing when it cannot be read or is not valid JSON.
    std::optional<nlohmann::json> read(const std::string& fileName) const;
    // Replaces the file atomically; false, and the file as it was, when it cannot be written.
    bool write(const std::string& fileName, const nlohmann::json& value) const;

    // The first menu build of a run: an existing "gameData.txt" gives soundMute and
    // musicMute (else `current` stays) and has gamePlayed raised by 1; without one, the
    // first-run record is written. A missing or damaged "levelInfo.txt" is rebuilt from the
    // level records, and one behind them (a crash between the two saves of a win) is raised
    // to the highest level they hold won, so progress survives.
    SoundSettings prepareForRun(SoundSettings current);
    // Creates and seeds the level records while tableCreate is 1 (or the table is not
    // complete), then stores tableCreate 0. False when the records could not be written.
    bool ensureLevelRecordsTable();
    // The wins kept from failed saves get another chance, and the progress follows them.
    void saveKeptWins();
    // Re-reads "gameData.txt", applies `change` and writes the record back whole.
    bool updateGameData(const std::function<void(nlohmann::json& record)>& change);

    // A won level: raises progress record `writtenRecord` to it when record `readRecord`
    // is not above it.
    void recordLevelProgress(int wonLevel, int readRecord, int writtenRecord);
    // The levels open for progress record `record`.
    int unlockedLevelCount(int record);

    LevelRecords& records();

private:
    // unreadable: there, but it could not be read; the run keeps its defaults and never
    // writes over it.
    enum class FileState { absent, intact, damaged, unreadable };
    struct LoadedFile {
        FileState state = FileState::absent;
        std::optional<std::string> text;  // the bytes as found (none when unreadable)
        nlohmann::json value;             // the whole value, or what could be salvaged
    };
    struct GameDataLoad {
        LoadedFile file;
        nlohmann::json record;  // repaired: every member present and valid
    };
    struct ProgressLoad {
        LoadedFile file;
        nlohmann::json list;  // repaired
        bool needsWrite = false;
    };

    std::filesystem::path pathOf(const std::string& fileName) const;
    LoadedFile load(const std::string& fileName) const;
    GameDataLoad loadGameData() const;
    ProgressLoad loadProgress();
    // Writes `value`, first keeping a damaged original beside it; when the original cannot
    // be kept, or could not be read, writes nothing (false).
    bool store(const std::string& fileName, const nlohmann::json& value, const LoadedFile& original) const;
    bool keepDamagedCopy(const std::string& fileName, const LoadedFile& original) const;

    std::filesystem::path documentsDir_;
    std::shared_ptr<LevelRecords> records_;
    std::shared_ptr<SaveLedger> ledger_;
};

}  // namespace game
