#pragma once
// One game per data directory: the run holds a lock file in the directory it plays in,
// so no second game sweeps away its temporary files or writes its saves under it.
#include <chrono>
#include <memory>

#include "engine/platform/directory_lock.h"
#include "game/app/command_line.h"

namespace game {

// In the data directory; no save has this name.
inline constexpr const char* kDataDirLockFile = "brimble.lock";
// How long a headless run waits for another game to let go of its data directory.
inline constexpr std::chrono::milliseconds kHeadlessLockWait{2000};

// Locks the directory the run plays in (the --data-dir, else the player's own), before
// the game starts and sweeps it; a replay without --data-dir plays in a temporary
// directory of its own and locks nothing (null). A window run on a directory another game
// holds fails at once, a headless one after waiting up to kHeadlessLockWait: both throw
// std::runtime_error saying so (exit code 1).
std::unique_ptr<engine::DirectoryLock> lockDataDirectory(const CommandLine& commandLine, bool replay);

}  // namespace game
