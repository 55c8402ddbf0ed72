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

#include "game/shell/session_state.h"
#include "game/storage/level_records.h"

namespace game {

// A damaged file is kept beside the repaired one under its name with this suffix.
inline constexpr const char* kDamagedSuffix = ".damaged";

class SavedState {
public:
    // `records`: the connection to "data.db" to use; without one, the file is opened when
    // first needed.
    explicit SavedState(std::filesystem::path documentsDir, std::shared_ptr<LevelRecords> records = {});

    // The decoded value of the file, or nothing when it cannot be read or is not valid JSON.
    std::optional<nlohmann::json> read(const std::string& fileName) const;
    // Replaces the file atomically; false, and the file as it was, when it cannot be written.
    bool write(const std::string& fileName, const nlohmann::json& value) const;

    // The first menu build of a run: an existing "gameData.txt" gives soundMute and
    // musicMute to `session` and has gamePlayed raised by 1; without one, the first-run
    // record is written. A missing or damaged "levelInfo.txt" is rebuilt from the level
    // records, so progress survives.
    void prepareForRun(SessionState& session);
    // Creates and seeds the level records while tableCreate is 1 (or the table is not
    // complete), then stores tableCreate 0. False when the records could not be written.
    bool ensureLevelRecordsTable();
    // Re-reads "gameData.txt", applies `change` and writes the record back whole.
    bool updateGameData(const std::function<void(nlohmann::json& record)>& change);

    // A won level (currentLevel): raises the progress record when it is not above it.
    void recordLevelProgress(const SessionState& session);
    int unlockedLevelCount(const SessionState& session);

    LevelRecords& records();

private:
    enum class FileState { absent, intact, damaged };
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
    // be kept, writes nothing (false).
    bool store(const std::string& fileName, const nlohmann::json& value, const LoadedFile& original) const;
    bool keepDamagedCopy(const std::string& fileName, const LoadedFile& original) const;

    std::filesystem::path documentsDir_;
    std::shared_ptr<LevelRecords> records_;
};

}  // namespace game
