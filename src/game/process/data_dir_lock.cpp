/*
 * Picks the directory a run plays in and takes its lock file, turning a lock held elsewhere into
 * an exception whose wording depends on the mode. The caller owns the returned lock and keeps it
 * for as long as the run uses the directory.
 */
#include "game/process/data_dir_lock.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/storage.h"
#include "game/app_name.h"

namespace game {

std::unique_ptr<engine::DirectoryLock> lockDataDirectory(const CommandLine& cl, bool replay) {
    if (replay && !cl.dataDir) return nullptr;
    const std::filesystem::path dir = cl.dataDir ? *cl.dataDir : engine::Storage::defaultDocumentsDir(kAppName);
    const auto wait = cl.headless ? kHeadlessLockWait : std::chrono::milliseconds::zero();
    auto lock = std::make_unique<engine::DirectoryLock>(dir, kDataDirLockFile, wait);
    if (!lock->takenByAnother()) return lock;
    if (!cl.headless) throw std::runtime_error("the game is already running on the data directory " + dir.string());
    // The count is in milliseconds, so 2000 / 1000 is printed as 2 s.
    throw std::runtime_error("the data directory " + dir.string() + " is in use by another running game (waited " +
                             std::to_string(kHeadlessLockWait.count() / 1000) + " s); run again when it has ended");
}

}  // namespace game
