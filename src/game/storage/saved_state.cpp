#include "game/storage/saved_state.h"

#include <algorithm>
#include <system_error>

#include "engine/base/bounded_read.h"
#include "engine/platform/storage.h"
#include "game/storage/file_limits.h"
#include "game/storage/game_data.h"
#include "game/storage/game_data_record.h"
#include "game/storage/lenient_json.h"
#include "game/storage/progress_record.h"

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string encode(const json& value) {
    // Invalid UTF-8 in a string is replaced rather than thrown on: a save never fails on it.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool isPresent(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

SavedState::SavedState(fs::path documentsDir, std::shared_ptr<LevelRecords> records,
                       std::shared_ptr<SaveLedger> ledger)
    : documentsDir_(std::move(documentsDir)),
      records_(std::move(records)),
      ledger_(ledger ? std::move(ledger) : std::make_shared<SaveLedger>()) {}

fs::path SavedState::pathOf(const std::string& fileName) const { return documentsDir_ / fileName; }

std::optional<json> SavedState::read(const std::string& fileName) const {
    const auto text = engine::Storage::readFile(pathOf(fileName), kSaveFileLimit);
    if (!text) return std::nullopt;
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

bool SavedState::write(const std::string& fileName, const json& value) const {
    if (engine::Storage::writeFileAtomic(pathOf(fileName), encode(value))) return true;
    ledger_->reportUnsaved(pathOf(fileName).string(), "the file cannot be written");
    return false;
}

LevelRecords& SavedState::records() {
    if (!records_) records_ = std::make_shared<LevelRecords>(pathOf(kLevelRecordsFile), ledger_);
    records_->reopenIfClosed();
    return *records_;
}

SavedState::LoadedFile SavedState::load(const std::string& fileName) const {
    LoadedFile file;
    engine::BoundedRead read = engine::readBoundedFile(pathOf(fileName), kSaveFileLimit);
    file.text = std::move(read.text);
    if (!file.text) {
        // A file that cannot be read now (no permission, an I/O error) may read again later:
        // it is left as it is. Anything else there (a directory, a FIFO, a file too large)
        // is no save: damaged, never a first run that would write over it.
        if (read.failure == engine::ReadFailure::unreadable) file.state = FileState::unreadable;
        else file.state = isPresent(pathOf(fileName)) ? FileState::damaged : FileState::absent;
        return file;
    }
    LenientJson decoded = decodeLenient(*file.text);
    file.state = decoded.complete ? FileState::intact : FileState::damaged;
    file.value = std::move(decoded.value);
    return file;
}

SavedState::GameDataLoad SavedState::loadGameData() const {
    GameDataLoad loaded{load(kGameDataFile), {}};
    RepairedRecord repaired = repairGameData(loaded.file.value);
    if (repaired.changed && loaded.file.state == FileState::intact) loaded.file.state = FileState::damaged;
    loaded.record = std::move(repaired.record);
    return loaded;
}

SavedState::ProgressLoad SavedState::loadProgress() {
    ProgressLoad loaded{load(kLevelInfoFile), {}, false};
    // Only what cannot be read is rebuilt, from the wins the level records hold.
    RepairedProgress repaired =
        repairProgress(loaded.file.value, [this](int record) { return records().highestWonLevel(record); });
    if (repaired.changed && loaded.file.state == FileState::intact) loaded.file.state = FileState::damaged;
    loaded.needsWrite = repaired.changed || loaded.file.state != FileState::intact;
    loaded.list = std::move(repaired.list);
    // A win is saved in the level records first, then here: a crash between the two leaves
    // this file behind, and the records say how far it should be.
    for (int record = 1; record <= kProgressRecords; ++record) {
        const int won = std::clamp(records().highestWonLevel(record), 0, kHighestLevel);
        if (progressLevel(loaded.list, record) >= won) continue;
        loaded.list[static_cast<std::size_t>(record - 1)]["level"] = won;
        loaded.needsWrite = true;
    }
    return loaded;
}

bool SavedState::keepDamagedCopy(const std::string& fileName, const LoadedFile& original) const {
    // The first copy of the run holds the user's bytes; anything found damaged later in the
    // same run is the game's own writing, and never replaces it.
    if (ledger_->damagedCopyKept(fileName)) return true;
    const fs::path copy = pathOf(fileName + kDamagedSuffix);
    bool kept = false;
    if (original.text) {
        kept = engine::Storage::writeFileAtomic(copy, *original.text);
    } else {
        // Not a regular file (a FIFO, a directory) or unreadable, so it cannot be copied:
        // the entry itself is moved aside, or left alone when it cannot be.
        std::error_code ec;
        fs::rename(pathOf(fileName), copy, ec);
        kept = !ec;
    }
    if (kept) ledger_->noteDamagedCopyKept(fileName);
    return kept;
}

bool SavedState::store(const std::string& fileName, const json& value, const LoadedFile& original) const {
    if (original.state == FileState::unreadable) {
        ledger_->reportUnreadable(pathOf(fileName).string());
        return false;
    }
    // A damaged original that cannot be kept aside is not written over.
    if (original.state == FileState::damaged && !keepDamagedCopy(fileName, original)) {
        ledger_->reportUnsaved(pathOf(fileName).string(), "the damaged file there cannot be kept aside");
        return false;
    }
    return write(fileName, value);
}

SoundSettings SavedState::prepareForRun(SoundSettings current) {
    GameDataLoad gameData = loadGameData();
    if (gameData.file.state == FileState::absent) {
        write(kGameDataFile, firstRunGameData());
    } else {
        json& record = gameData.record;
        current.soundMute = gameDataInt(record, "soundMute", current.soundMute);
        current.musicMute = gameDataInt(record, "musicMute", current.musicMute);
        record["gamePlayed"] = countedOnce(gameDataInt(record, "gamePlayed", 0));
        store(kGameDataFile, record, gameData.file);
    }
    // On the first run this writes the three records at 0 (the level records hold no win);
    // later it rebuilds a progress file that has gone missing, been damaged or fallen behind.
    ProgressLoad progress = loadProgress();
    if (progress.needsWrite) store(kLevelInfoFile, progress.list, progress.file);
    return current;
}

void SavedState::saveKeptWins() {
    if (records().hasPendingWin() && records().savePendingWins()) {
        ProgressLoad progress = loadProgress();
        if (progress.needsWrite) store(kLevelInfoFile, progress.list, progress.file);
    }
}

bool SavedState::ensureLevelRecordsTable() {
    saveKeptWins();  // a win kept from a failed save gets its next chance here
    const bool tableStillToCreate = gameDataInt(loadGameData().record, "tableCreate", 1) != 0;
    if (!tableStillToCreate && records().isSeeded()) return true;
    if (!records().createAndSeed()) return false;
    if (!tableStillToCreate) return true;
    return updateGameData([](json& record) { record["tableCreate"] = 0; });
}

bool SavedState::updateGameData(const std::function<void(json& record)>& change) {
    GameDataLoad gameData = loadGameData();
    json record = gameData.file.state == FileState::absent ? firstRunGameData() : gameData.record;
    try {
        change(record);
    } catch (const json::exception&) {
        return false;  // a change that misread the record writes nothing
    }
    return store(kGameDataFile, record, gameData.file);
}

void SavedState::recordLevelProgress(int wonLevel, int readRecord, int writtenRecord) {
    if (wonLevel < 1 || wonLevel > kHighestLevel) return;
    ProgressLoad progress = loadProgress();
    bool changed = progress.needsWrite;
    // Progress never runs ahead of the records: a win they could not save opens no level
    // on disk until it is saved (then the records raise the progress).
    const bool winSaved = !records().hasPendingWin(wonLevel, writtenRecord);
    if (winSaved && progressLevel(progress.list, readRecord) <= wonLevel && writtenRecord >= 1 &&
        static_cast<std::size_t>(writtenRecord) <= progress.list.size()) {
        progress.list[static_cast<std::size_t>(writtenRecord - 1)]["level"] = wonLevel;
        changed = true;
    }
    if (changed) store(kLevelInfoFile, progress.list, progress.file);
}

int SavedState::unlockedLevelCount(int record) {
    const ProgressLoad progress = loadProgress();
    // A win kept unsaved opens the next level for the rest of the run all the same.
    return unlockedLevelsFor(std::max(progressLevel(progress.list, record), records().highestPendingWin(record)));
}

}  // namespace game
